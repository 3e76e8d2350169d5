/*
 * Supplies the look of the results page as one CSS text compiled into the program. The rules
 * select by element and class name, so they work only as long as the markup writers use the same
 * names: ResultTables.cpp writes table-scroll, group-heading, beyond-advice and matrix dense, for
 * example, and a class renamed on one side alone loses its styling without any error. Several
 * colours repeat values of Palette.h as plain text, such as #D55E00 and #1A1A1A, so a change of
 * the palette has to be made here as well.
 */
#include "report/page/PageStyle.h"

namespace kolvan::page {

// The view points at a string literal, so it stays valid for the whole run and callers need not
// copy it. The print block stands last because rules of equal weight win by order: its 10pt
// replaces the 15px of body. Its !important lets min-width beat even a style attribute. A figure
// keeps 1.9em free on its right and the mark is placed inside that space, so digits line up with
// or without a mark. The fixed matrix layout takes column widths from the col elements; being in
// em, they shrink with the dense font, to 7pt in print.
std::string_view pageStyleSheet() {
  // System fonts only: the page loads nothing.
  return R"css(
:root { color-scheme: light; }
* { box-sizing: border-box; }
body {
  margin: 0; padding: 1.5rem 1rem 3rem; background: #FFFFFF; color: #1A1A1A;
  font: 15px/1.45 system-ui, -apple-system, "Segoe UI", "DejaVu Sans", "Liberation Sans",
    Arial, sans-serif;
  -webkit-print-color-adjust: exact; print-color-adjust: exact;
}
header.run, main, footer { max-width: 58rem; margin: 0 auto; }
h1 { font-size: 1.6rem; margin: 0 0 .3rem; line-height: 1.2; }
h2 { font-size: 1.3rem; margin: 2.2rem 0 .4rem; padding-bottom: .2rem; border-bottom: 2px solid #1A1A1A; }
h3 { font-size: 1.08rem; margin: 1.6rem 0 .5rem; }
p { margin: .4rem 0; }
.run-facts { color: #555555; margin-bottom: .6rem; }
.problem-number { color: #555555; margin: 2rem 0 0; font-size: .9rem; }
.problem-number + h2 { margin-top: .2rem; }
dl.facts { display: grid; grid-template-columns: max-content 1fr; gap: .15rem 1rem; margin: .4rem 0 .8rem; }
dl.facts dt { font-weight: 600; }
dl.facts dd { margin: 0; overflow-wrap: anywhere; }
.setup { display: flex; flex-wrap: wrap; gap: .5rem 2.5rem; align-items: flex-start; }
.setup > * { min-width: 0; max-width: 100%; }
.table-scroll, .chart-scroll { overflow-x: auto; max-width: 100%; }
p.warning { border-left: 4px solid #D55E00; padding: .3rem .6rem; background: #FBF1E9; }
td.beyond-advice { color: #A83800; font-weight: 700; }
table { border-collapse: collapse; margin: .3rem 0 .3rem; font-variant-numeric: tabular-nums; }
caption { caption-side: top; text-align: left; font-weight: 600; padding: 0 0 .3rem; white-space: nowrap; }
th, td { padding: .25rem .6rem; vertical-align: top; }
thead th { border-bottom: 1px solid #1A1A1A; text-align: right; font-weight: 600; }
thead th.group-heading { border-bottom: 1px solid #BBBBBB; text-align: center; }
thead th.row-heading, tbody th { text-align: left; }
tbody th { font-weight: 600; white-space: nowrap; }
tbody tr { border-bottom: 1px solid #E2E2E2; }
tfoot th { text-align: left; }
tfoot tr { border-top: 1px solid #1A1A1A; }
td.number { text-align: right; white-space: nowrap; }
.figure { display: inline-block; position: relative; padding-right: 1.9em; }
.figure .mark { position: absolute; left: calc(100% - 1.9em); font-weight: 700; }
.figure sup.footnote-mark { position: absolute; left: calc(100% - .75em); top: -.15em; }
.test { display: block; font-size: .76rem; color: #555555; }
sup.footnote-mark { font-size: max(11px, .72em); line-height: 1; }
p.footnotes { font-size: .85rem; color: #333333; margin: .2rem 0 1rem; }
p.footnotes span { display: block; }
p.note { font-size: .85rem; color: #333333; }
figure { margin: .6rem 0 1.4rem; }
figcaption { font-size: .95rem; font-weight: 600; margin-bottom: .2rem; }
.matrices { display: flex; flex-wrap: wrap; gap: .5rem 2.5rem; align-items: flex-start; }
.matrix-block { min-width: 0; max-width: 100%; }
svg.chart { display: block; width: 100%; height: auto; overflow: visible; }
svg.chart text { font-size: 12px; }
svg.chart text.tick, svg.chart text.note, svg.chart text.annotation, svg.chart text.value,
svg.chart text.segment-label, svg.chart text.point-label { font-size: 11px; }
svg.chart text.point-label { fill: #333333; }
svg.chart text.note, svg.chart text.annotation { fill: #444444; }
svg.chart text.axis-label { fill: #333333; }
svg.chart text.row-label { font-weight: 600; }
table.matrix { table-layout: fixed; }
table.matrix.dense { font-size: .8rem; }
table.matrix.dense th, table.matrix.dense td { padding: .15rem .3rem; }
.swatches { display: flex; flex-wrap: wrap; gap: .3rem 1rem; font-size: .85rem; margin: .3rem 0 .6rem; align-items: center; }
svg.swatch { display: inline-block; width: 1.6em; height: 1em; vertical-align: -.15em; margin-right: .3em; }
.grids { display: flex; flex-wrap: wrap; gap: .5rem 1.5rem; align-items: flex-start; }
.grids figure { margin: 0 0 .6rem; min-width: 0; max-width: 100%; }
.grids figcaption { font-weight: 400; }
footer { margin-top: 3rem; padding-top: .5rem; border-top: 1px solid #CCCCCC; font-size: .8rem; color: #555555; }
@media print {
  @page { size: A4; margin: 14mm 12mm; }
  body { font-size: 10pt; padding: 0; }
  header.run, main, footer { max-width: none; }
  section.problem + section.problem { break-before: page; }
  h2, h3, caption, .problem-number { break-after: avoid; page-break-after: avoid; }
  figure, table, .swatches, dl.facts, p.footnotes, svg { break-inside: avoid; page-break-inside: avoid; }
  .table-scroll, .chart-scroll { overflow: visible; }
  svg.chart { min-width: 0 !important; }
  table.matrix.dense { font-size: 7pt; }
}
)css";
}

}  // namespace kolvan::page
