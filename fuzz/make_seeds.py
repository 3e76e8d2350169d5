#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets into fuzz/seeds/<target>/."""
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
SEP = "\n%%DATA%%\n"
rng = random.Random(7)


def card(groupSize=0, dyadicCount=1, groupCount=1, jackknife=0, inputPattern=0, outputOption=0,
         personalitySignal=0, personalityCount=0, selfMeasures=0, technical=0, formatMode=0,
         extraFormatCards=0, constructCount=0, actorPartnerOption=0, interactionOption=0,
         noReciprocity=0, reverseOption=0, dropOption=0, droppedTotal=0):
    return ("%2d%2d%3d%1d%1d%1d%1d%2d%1d%1d%1d%1d%2d%1d%1d%1d%1d%1d%3d\n" %
            (groupSize, dyadicCount, groupCount, jackknife, inputPattern, outputOption,
             personalitySignal, personalityCount, selfMeasures, technical, formatMode,
             extraFormatCards, constructCount, actorPartnerOption, interactionOption,
             noReciprocity, reverseOption, dropOption, droppedTotal))


def values(count, width=2):
    return "".join("%*d" % (width, rng.randint(1, 9)) for _ in range(count)) + "\n"


def write(target, name, text):
    folder = os.path.join(HERE, "seeds", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as out:
        out.write(text.encode("latin-1"))


def run_seeds():
    # dyads with self ratings and the jackknife, two groups, every listing option
    setup = "DYADS\n" + card(5, 2, 2, 1, 0, 3, selfMeasures=1, actorPartnerOption=3,
                             interactionOption=3) + "  LIKING    TRUST\n(2F2.0)\n"
    data = "".join(values(2) for _ in range(2 * 25))
    write("RunFuzzer", "dyads", setup + SEP + data)
    # variables fastest, personality after with its own format, one construct, result files
    setup = ("ACTORS\n" + card(4, 2, 2, 0, 1, 4, 2, 1, 1, 1, 2, 0, 1, 5) +
             "  LIKING    TRUST\n  AGE\n 1 1\n 1 2\n  LIKE\n(8F2.0)\n(F3.0)\n")
    data = "".join(values(8) + values(1, 3) for _ in range(8))
    write("RunFuzzer", "actors", setup + SEP + data)
    # persons fastest, unequal sizes, drops, a reversed variable, a continuation format card
    setup = ("UNEQUAL\n" + card(0, 1, 2, 0, 2, 1, 0, 0, 0, 0, 1, 1, 0, 1, 1, 1, 1, 1, 2) +
             " 4  5\n  LIKING\n  8.01\n(4F2.0\n,1X)\n11101\n(5F2.0\n,1X)\n10111\n")
    data = "".join(values(5) for _ in range(4)) + "".join(values(5) for _ in range(5))
    write("RunFuzzer", "unequal", setup + SEP + data)
    # a group of three without reciprocity, data still remain at the end
    setup = "THREE\n" + card(3, 1, 1, 0, 1, noReciprocity=1) + "  LIKING\n(3F2.0)\n"
    write("RunFuzzer", "three", setup + SEP + values(3) * 4)


def format_seeds():
    for i, text in enumerate([
            "(5F2.0)", "(2F3.0,1X,E10.3,D8.2,G9.2E2)", "(T5,2(F4.1,TL2,TR3),/,BZ,F3.0,BN)",
            "(1P,2F5.2,-2PE8.1,SP,SS,S)", "(26(I2,1X),I2)", "(8A10)", "(F5.0,74I1)", "(79I1)",
            "(A80)", "()", "(1X,'TEXT ''QUOTED''',I3,:,F8.3)", "(3(2(F2.0,:),/))",
            "(10X,5(2X,A10),3(/,28X,5(2X,A10)))", "(I2.1,2X,A)"]):
        write("FormatFuzzer", "format%02d" % i, text)


def record_seeds():
    # format line, two bytes choosing the read list (count, kinds), records
    def choice(count, kinds):
        value = count | kinds << 10
        return chr(value & 0xff) + chr(value >> 8)

    cases = [("(5F2.0)", 5, 0, values(5) * 2), ("(20F4.0)", 30, 0, values(20, 4) * 2),
             ("(2F3.0)", 2, 0, "  5  7\n5\n"), ("(F4.1,BZ,F3.0)", 2, 0, " 2 5 1 \n"),
             ("(26(I2,1X),I2)", 30, 4, " 4  5  6\n 7\n"), ("(8A10)", 9, 5, "  LIKING    TRUST\nX\n"),
             ("(A80)", 1, 6, "TITLE CARD\n"), ("(T3,F2.0,TL4,F2.0,/,F2.0)", 3, 0, "1234\n56\n"),
             ("(2(F2.0,I2,A3))", 6, 7, " 1 2abc 3 4def\n"), ("(1PE8.2,G8.2)", 2, 0, " 1.5E+01   -2.5\n")]
    for i, (fmt, count, kinds, data) in enumerate(cases):
        write("RecordFuzzer", "record%02d" % i, fmt + "\n" + choice(count, kinds) + data)


run_seeds()
format_seeds()
record_seeds()
