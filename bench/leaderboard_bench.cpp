// The online leaderboard's figures: tapes verified per second on one core
// (an eight-shot level replayed headless, as a verifier process does), rank
// queries on a board of a million players in SQLite (their 99th percentile),
// and submissions the maker's server takes in per second.

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "MakerServer.h"
#include "engine/core/Runtime.h"
#include "leaderboard/PostgresBoardStore.h"
#include "leaderboard/SqliteBoardStore.h"
#include "level/autoplay/ScratchFolder.h"
#include "level/autoplay/ShotPlayer.h"
#include "scenes/AutoplayCommands.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelRunTape.h"
#include "scenes/TapeVerifier.h"
#include "services/ScoreProof.h"
#include "services/ScoreSignature.h"
#include "bench/EightShotTape.h"

namespace {

using zbbench::EightShotTape;
using zbbench::kLevel;
using zbbench::kWorld;

void BM_VerifyEightShotTape(benchmark::State& state) {
    const engine::InputTapeFile& tape = EightShotTape();
    zb::TapeVerdict verdict;
    for (auto _ : state) {
        verdict = zb::VerifyTape(tape, ZB_ASSET_ROOT);
        benchmark::DoNotOptimize(verdict.frames);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["frames"] = static_cast<double>(verdict.frames);
    state.counters["events"] = static_cast<double>(tape.events.size());
    state.counters["tape_bytes"] = static_cast<double>(tape.ToText().size());
    state.counters["replayed"] = verdict.refused.empty() ? 1 : 0;
    state.counters["percent"] = verdict.result.percent;
}
BENCHMARK(BM_VerifyEightShotTape)->Unit(benchmark::kMillisecond)->UseRealTime();

// A million ranked players in `store`; each iteration asks the rank and
// neighbours of 1000 players drawn at random and reports the 99th
// percentile of one query.
template <class Store>
void MeasureRankQueriesOfAMillionPlayers(Store& store, benchmark::State& state) {
    constexpr int64_t kPlayers = 1'000'000;
    store.AddRankedPlayersForBenchmark(kPlayers, 3);
    std::mt19937_64 random(5);
    std::uniform_int_distribution<int64_t> anyone(0, kPlayers - 1);
    std::vector<double> millis;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            const std::string id = "bench-" + std::to_string(anyone(random));
            const auto start = std::chrono::steady_clock::now();
            int64_t rank = 0;
            benchmark::DoNotOptimize(store.Around(id, 2, rank));
            millis.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    }
    std::sort(millis.begin(), millis.end());
    state.counters["p50_ms"] = millis[millis.size() / 2];
    state.counters["p99_ms"] = millis[millis.size() * 99 / 100];
    state.counters["players"] = static_cast<double>(store.RankedPlayers());
    state.SetItemsProcessed(static_cast<int64_t>(millis.size()));
}

// In a SQLite database file.
void BM_RankQueriesOfAMillionPlayers(benchmark::State& state) {
    const zb::ScratchFolder folder;
    zbserver::SqliteBoardStore store((folder.path() / "board.db").string());
    MeasureRankQueriesOfAMillionPlayers(store, state);
}
BENCHMARK(BM_RankQueriesOfAMillionPlayers)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The same on PostgreSQL, on the server the environment variable
// ZB_BENCH_POSTGRES names (a libpq connection string to a scratch database:
// its leaderboard tables are filled).
void BM_RankQueriesOfAMillionPlayersPostgres(benchmark::State& state) {
    const char* conninfo = std::getenv("ZB_BENCH_POSTGRES");
    if (!conninfo) {
        state.SkipWithError("set ZB_BENCH_POSTGRES to a scratch database's connection string");
        return;
    }
    zbserver::PostgresBoardStore store(conninfo);
    if (!store.open()) {
        state.SkipWithError("no connection to ZB_BENCH_POSTGRES");
        return;
    }
    MeasureRankQueriesOfAMillionPlayers(store, state);
}
BENCHMARK(BM_RankQueriesOfAMillionPlayersPostgres)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Signed submissions of the eight-shot tape from several clients at once,
// taken in and queued (no verifier runs here: the intake alone).
void BM_SubmissionsTakenIn(benchmark::State& state) {
    zbserver::ServerOptions options;
    options.leaderboard.verdictWaitSeconds = 0;
    zbserver::MakerServer server(options);
    const zb::ScratchFolder folder;
    const std::filesystem::path certificate = folder.path() / "server.pem";
    if (!server.Start() || !server.WriteTrustedCertificate(certificate)) {
        state.SkipWithError("the server did not start");
        return;
    }
    const zb::SigningKeys keys = *zb::MakeSigningKeys();
    const std::string player(32, 'b');
    const std::string tape = EightShotTape().ToText();
    const zb::ScoreClaimFields claim{player, "Bench", kWorld, kLevel, 91, 1, 91000, zb::Sha256Hex(tape)};
    const std::string body = nlohmann::json({{"player", player}, {"name", "Bench"}, {"publickey", keys.publicKeyHex},
                                             {"world", kWorld}, {"level", kLevel}, {"percent", 91}, {"stars", 1},
                                             {"score", 91000}, {"tape", tape},
                                             {"signature", zb::SignText(keys.privateKeyHex, zb::SignedScoreText(claim))}})
                                 .dump();
    const int clients = static_cast<int>(state.range(0));
    constexpr int kPerClient = 250;
    for (auto _ : state) {
        std::atomic<int> taken{0};
        std::vector<std::thread> threads;
        for (int c = 0; c < clients; ++c) {
            threads.emplace_back([&] {
                httplib::SSLClient client("127.0.0.1", server.port());
                client.set_ca_cert_path(certificate.c_str());
                client.set_keep_alive(true);
                for (int i = 0; i < kPerClient; ++i) {
                    const httplib::Result result = client.Post("/leaderboard/submit", body, "application/json");
                    if (result && result->status == 202) ++taken;
                }
            });
        }
        for (std::thread& thread : threads) thread.join();
        state.counters["taken"] = taken.load();
    }
    state.SetItemsProcessed(state.iterations() * clients * kPerClient);
}
BENCHMARK(BM_SubmissionsTakenIn)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
