#include "grid/random_source.h"

#include <utility>

#include "base/platform/clock.h"

namespace mf {

TRandomSource::TRandomSource() : TRandomSource(&platform::TickCount) {}

// The engine's default seed is never drawn from: Draw seeds it from RandSeed first.
// NOLINTNEXTLINE(cert-msc32-c,cert-msc51-cpp)
TRandomSource::TRandomSource(TickSource ticks) : ticks_(std::move(ticks)) {}

void TRandomSource::Randomize() {
  RandSeed = static_cast<std::int32_t>(ticks_());
}

std::uint32_t TRandomSource::Draw() {
  if (RandSeed != recorded_seed_) state_index_ = kNeverSeeded;
  if (state_index_ >= kWords) {
    if (state_index_ == kNeverSeeded) {
      engine_.seed(static_cast<std::uint32_t>(RandSeed));
      RandSeed = ~RandSeed;
      recorded_seed_ = RandSeed;
    }
    // The engine regenerates its words on the next call, as the index does here.
    state_index_ = 0;
  }
  ++state_index_;
  return static_cast<std::uint32_t>(engine_());
}

std::int32_t TRandomSource::Random(std::int32_t l) {
  if (l < 0) ++l;
  std::uint64_t product = static_cast<std::uint64_t>(static_cast<std::int64_t>(l)) * Draw();
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(product >> 32));
}

TRandomSource& ProgramRandom() {
  static TRandomSource source;
  return source;
}

}  // namespace mf
