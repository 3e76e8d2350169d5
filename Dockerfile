# KOLVAN in a container, for systems without Debian's packages:
#   docker build -t kolvan .
#   docker run --rm -v "$PWD":/data -w /data kolvan table study.csv --json results.json
FROM debian:bookworm-slim AS build
WORKDIR /src
COPY tools/install-dependencies tools/
RUN tools/install-dependencies program && rm -rf /var/lib/apt/lists/*
COPY . .
RUN cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DKOLVAN_TESTS=OFF \
 && cmake --build build -j "$(nproc)" && cmake --install build --prefix /opt/kolvan

FROM debian:bookworm-slim
RUN apt-get update -q && apt-get install -y -q --no-install-recommends libreadstat1 \
 && rm -rf /var/lib/apt/lists/*
COPY --from=build /opt/kolvan /usr/local
WORKDIR /data
ENTRYPOINT ["kolvan"]
