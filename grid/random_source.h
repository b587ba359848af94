// The program's random numbers: MT19937 with its seed bookkeeping, seeded
// from the millisecond tick counter.
#pragma once

#include <cstdint>
#include <functional>
#include <random>

namespace mf {

class TRandomSource {
 public:
  using TickSource = std::function<std::uint32_t()>;

  // Ticks come from the platform's counter unless another source is given.
  TRandomSource();
  explicit TRandomSource(TickSource ticks);

  // The seed; a value that differs from the recorded seed forces a fresh
  // seeding at the next draw.
  std::int32_t RandSeed = 0;

  // RandSeed := the tick counter, bit for bit.
  void Randomize();
  // A whole number from 0 to l - 1 for l > 0; 0 for l = 0.
  std::int32_t Random(std::int32_t l);
  // One tempered 32-bit output.
  std::uint32_t Draw();

 private:
  static constexpr std::int32_t kWords = 624;
  static constexpr std::int32_t kNeverSeeded = 625;

  TickSource ticks_;
  std::int32_t recorded_seed_ = 0;
  std::int32_t state_index_ = kNeverSeeded;
  // Holds the 624 words and performs the twist; state_index_ follows its
  // position one to one.
  std::mt19937 engine_;
};

// The single random source of the running program.
TRandomSource& ProgramRandom();

}  // namespace mf
