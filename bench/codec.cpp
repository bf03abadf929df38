// Reading the game data file: inflate, then decode one AMF3 value, on a file of
// the size the server serves (about 2 MB of AMF3: thousands of level rows and
// the texts of several languages). Target: `BM_DecodeAmf3` at 60 MB/s or more
// (bytes_per_second); it was 21 to 32 MB/s while building the value tree
// copied every referenced string and trait.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "platform/codec/Amf3.h"
#include "platform/codec/JsonText.h"
#include "platform/codec/Zlib.h"

namespace {

using platform::Value;

// Builds one row of made-up level data. Every choice draws from the caller's generator, so adding,
// removing or moving a draw changes the rest of this row and all rows after it.
Value levelRow(int number, std::minstd_rand& random) {
    static const char* const MODES[] = {"clear", "moves", "time", "boss"};
    static const char* const COLOURS[] = {"green", "orange", "yellow", "purple", "red", "blue"};
    static const char* const TOKENS[] = {"0", "1",  "2",  "3",  "4",  "5",  "-",
                                         "x", "j1", "j2", "j3", "b2", "410"};
    // Taking the list by reference keeps its array type, which std::size needs to bound the index.
    auto pick = [&random](auto& list) { return list[random() % std::size(list)]; };

    // Gives a score from 1000 to 4999.
    int score = 1000 + static_cast<int>(random() % 4000);
    Value tasks = Value::array();
    // The limit is drawn again on each pass. The first pass always runs, the second needs a draw
    // of 1 or 2, the third a draw of 2, and a fourth cannot happen, so a row has one to three
    // tasks.
    for (unsigned t = 0; t <= random() % 3; ++t) {
        tasks.push_back({{"type", pick(MODES)}, {"item", pick(COLOURS)}, {"count", 10 + random() % 50}});
    }
    Value colours = Value::array();
    for (int c = 0; c < 5; ++c) {
        colours.push_back(pick(COLOURS));
    }
    Value layout = Value::array();
    for (int row = 0; row < 9; ++row) {
        std::string line;
        for (int column = 0; column < 9; ++column) {
            // The space goes before every token but the first, so the line has no blank at either
            // end.
            line += (column ? " " : "") + std::string(pick(TOKENS));
        }
        layout.push_back(line);
    }
    Value settings = {
        {"score", score}, {"moves", 15 + random() % 20}, {"objectTypes", colours}, {"tasks", tasks}};
    // About a quarter of the rows get this extra key, so the settings objects do not all have the
    // same shape.
    if (random() % 4 == 0) {
        settings["seconds"] = 60 + random() % 60;
    }
    // The factor 3.5 makes the third entry a floating-point number beside two integers: a score of
    // 1000 gives 1000, 2000 and 3500.0.
    return Value::array({number, pick(MODES), Value::array({score, score * 2, score * 3.5}), settings, layout,
                         std::to_string(random() % 400) + "," + std::to_string(random() % 400), 0});
}

Value gameData() {
    // The fixed seed gives the same data on every call, so the benchmarks work on equal trees and
    // their timings can be compared between runs.
    std::minstd_rand random(20240601);
    Value levels = Value::array();
    for (int number = 1; number <= 5000; ++number) {
        levels.push_back(levelRow(number, random));
    }
    Value locales = Value::object();
    for (const char* language : {"en", "de", "fr", "ja", "es", "it"}) {
        Value texts = Value::object();
        // With six languages this makes 9000 texts, each one different, while the 1500 key names
        // repeat in every language.
        for (int key = 0; key < 1500; ++key) {
            texts["TEXT_" + std::to_string(key)] =
                std::string(language) + ": text number %0 of %1 for key " + std::to_string(key) + "%n";
        }
        locales[language] = texts;
    }
    // The values cover a string, a small integer, a fraction, and a number too large for AMF3's
    // 29-bit integers.
    Value config = {{"VERSION", "10.0.680"}, {"MAX_LIVES", 5}, {"RATIO", 0.75}, {"BIG", 4294967295.0}};
    return {{"LEVELS", levels}, {"CONFIG", config}, {"LOCALES", locales}};
}

// Encoded on the first call and kept for the whole process; later calls only return the reference.
const platform::Bytes& amf3Bytes() {
    static const platform::Bytes BYTES = platform::Amf3::encode(gameData()).value();
    return BYTES;
}

// Deflated from the bytes above, so inflating it gives back exactly what BM_DecodeAmf3 reads.
const platform::Bytes& compressedBytes() {
    static const platform::Bytes BYTES = platform::Zlib::deflate(amf3Bytes()).value();
    return BYTES;
}

// Times inflating and decoding together; set against BM_DecodeAmf3, the difference is roughly the
// cost of inflating.
void BM_ReadGameDataFile(benchmark::State& state) {
    for (auto _ : state) {
        auto inflated = platform::Zlib::inflate(compressedBytes());
        auto value = platform::Amf3::decode(inflated.value());
        // Marks the result as used, so the compiler cannot drop the decoding as dead work.
        benchmark::DoNotOptimize(value.value());
    }
    state.counters["compressed_bytes"] = static_cast<double>(compressedBytes().size());
    // Counts the inflated size, not the compressed one, so the rate uses the same measure as
    // BM_DecodeAmf3.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * amf3Bytes().size()));
}
BENCHMARK(BM_ReadGameDataFile)->Unit(benchmark::kMillisecond);

void BM_DecodeAmf3(benchmark::State& state) {
    for (auto _ : state) {
        auto value = platform::Amf3::decode(amf3Bytes());
        benchmark::DoNotOptimize(value.value());
    }
    state.counters["amf3_bytes"] = static_cast<double>(amf3Bytes().size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * amf3Bytes().size()));
}
BENCHMARK(BM_DecodeAmf3)->Unit(benchmark::kMillisecond);

void BM_EncodeAmf3(benchmark::State& state) {
    // Built before the loop, so the time covers the encoding alone.
    Value data = gameData();
    for (auto _ : state) {
        auto bytes = platform::Amf3::encode(data);
        benchmark::DoNotOptimize(bytes.value());
    }
}
BENCHMARK(BM_EncodeAmf3)->Unit(benchmark::kMillisecond);

// Writes a tree equal to the one BM_EncodeAmf3 encodes, so the two times compare the formats on
// the same data. No byte rate is set, so only the time is reported.
void BM_WriteJsonText(benchmark::State& state) {
    Value data = gameData();
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::JsonText::write(data));
    }
}
BENCHMARK(BM_WriteJsonText)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
