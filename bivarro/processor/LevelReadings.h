#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

// Peak and RMS of the output as the meters show them: -99 dB for digital silence, nothing below
// -100 dB otherwise.
class LevelReadings
{
public:
    // Running peak and sum of squares per channel.
    struct Sums
    {
        float peakL = 0.0f;
        float peakR = 0.0f;
        float squaresL = 0.0f;
        float squaresR = 0.0f;
    };

    static void accumulate(const float* left, const float* right, int n, Sums& sums) noexcept;

    // The same sums taken a few samples at a time, for loops that produce the output as they go.
    // The channels share each register, in lanes {L, R, L, R}, so that a loop busy with other work
    // has registers to spare; each lane keeps its own running peak and sum of squares, and sums()
    // joins them. The largest value does not depend on the order it is looked for in; the sums
    // differ from strictly ordered ones by rounding only.
    class Accumulator
    {
    public:
        using Lanes = float __attribute__((vector_size(16)));

        explicit Accumulator(const Sums& start) noexcept : from(start) {}

        void addFour(const float* left, const float* right) noexcept { addFour(load(left), load(right)); }

        void addFour(Lanes left, Lanes right) noexcept
        {
            const Lanes early = __builtin_shufflevector(left, right, 0, 4, 1, 5);
            const Lanes late = __builtin_shufflevector(left, right, 2, 6, 3, 7);
            peaks = raise(raise(peaks, early), late);
            squares += early * early + late * late;
        }

        void addOne(float left, float right) noexcept
        {
            // Lanes 2 and 3 meet 0, which raises no peak and adds nothing.
            const Lanes pair{left, right, 0.0f, 0.0f};
            peaks = raise(peaks, pair);
            squares += pair * pair;
        }

        Sums sums() const noexcept
        {
            return {larger(from.peakL, larger(peaks[0], peaks[2])), larger(from.peakR, larger(peaks[1], peaks[3])),
                    from.squaresL + (squares[0] + squares[2]), from.squaresR + (squares[1] + squares[3])};
        }

    private:
        using Mask = int __attribute__((vector_size(16)));

        static Lanes load(const float* x) noexcept
        {
            Lanes v;
            std::memcpy(&v, x, sizeof v);
            return v;
        }

        // The larger of peak and |x| per lane, as peak < |x| ? |x| : peak would give it: a NaN never wins.
        static Lanes raise(Lanes peak, Lanes v) noexcept
        {
            const auto a = std::bit_cast<Lanes>(std::bit_cast<Mask>(v) & 0x7fffffff);
            return peak < a ? a : peak;
        }

        static float larger(float a, float b) noexcept { return a < b ? b : a; }

        Sums from;
        Lanes peaks{}, squares{};
    };

    static float peakToDb(float peak) noexcept;
    static float meanSquareToDb(float meanSquare) noexcept;

    // Samples an RMS window holds at least; windows are made of whole blocks.
    static constexpr int rmsWindow = 512;
};
