/*
 * Computes where a ruler's ticks go, how long they are and which carry a label. RulerTicks checks
 * the input and picks the metric or the inch layout; each layout derives counts and margins in
 * unzoomed points, then runs a TickWriter once per tick size. The passes share the writer's
 * recorded positions, so their order matters.
 */
#include "app/view/RulerScale.h"

#include <cmath>

namespace corvantia {

namespace {

constexpr double kCentimetre = 100;
constexpr double kMillimetre = 10;
/// A sixteenth tick this close to a quarter tick is left out.
constexpr double kTickClearance = 1.25;

/// Lays out n + 1 ticks from `start` (unzoomed) every `step` (zoomed); labels count from -N/2 (or N/2 downwards
/// on the vertical ruler), N being the major count.
class TickWriter {
public:
    TickWriter(const RulerScaleInput& input, int majorCount) : m_input(input), m_majorCount(majorCount) { }

    // The caller passes `step` already zoomed, while `start` is zoomed here. With a major count of
    // 2, the horizontal labels run -1, 0, 1 and the vertical ones 1, 0, -1 at falling positions.
    void Draw(double step, double start, int n, int length, bool record, bool labels)
    {
        const double scale = m_input.zoom / 100;
        start *= scale;
        double p = m_input.horizontal ? start : -start;
        for (int i = 0; i <= n; ++i) {
            if (i > 0)
                p += m_input.horizontal ? step : -step;
            if (record)
                m_recorded.push_back(p);
            // Only a pass that neither labels nor records is thinned, and only against positions
            // recorded before it. Metric rulers record none, so their minor ticks also land on
            // major ones.
            if (!labels && !record && NearRecorded(p))
                continue;
            RulerTick tick{p, length, std::nullopt};
            if (labels)
                tick.label = m_input.horizontal ? -(m_majorCount / 2) + i : m_majorCount / 2 - i;
            m_ticks.push_back(tick);
        }
    }
    std::vector<RulerTick> Take() { return std::move(m_ticks); }

private:
    bool NearRecorded(double p) const
    {
        for (double r : m_recorded)
            if (r - kTickClearance <= p && p <= r + kTickClearance)
                return true;
        return false;
    }

    const RulerScaleInput& m_input;
    int m_majorCount;
    std::vector<double> m_recorded;
    std::vector<RulerTick> m_ticks;
};

std::vector<RulerTick> MetricTicks(const RulerScaleInput& input)
{
    const double length = input.length;
    // Rounded to the nearest count, then made even so that a tick falls in the middle: length 340
    // gives 3, then 2, margin 70, and the middle tick at 70 + 100 = 170.
    int majors = static_cast<int>(length / kCentimetre + 0.5);
    if (majors % 2 != 0)
        --majors;
    const int minors = static_cast<int>(length / kMillimetre + 0.5);
    // Negative when the count was rounded up: length 160 gives 2 majors and margin -20, which
    // still centres the middle tick on 80.
    const double margin = (length - kCentimetre * majors) / 2;
    const double minorStart = margin < kMillimetre ? margin : margin - kMillimetre * std::trunc(margin / kMillimetre);
    const double scale = input.zoom / 100;
    const int half = input.thickness / 2;
    TickWriter writer(input, majors);
    writer.Draw(kCentimetre * scale, margin, majors, half, false, true);
    writer.Draw(kMillimetre * scale, minorStart, minors, half / 2, false, false);
    return writer.Take();
}

std::vector<RulerTick> InchTicks(const RulerScaleInput& input)
{
    const double length = input.length;
    const double unit = input.unitPoints;
    const double quarter = unit / 4;
    const double sixteenth = unit / 16;
    int majors = static_cast<int>(length / unit);
    const int quarters = static_cast<int>(4 * length / unit);
    const int sixteenths = static_cast<int>(std::floor(16 * length / unit + 0.5));
    double margin = (length - majors * unit) / 2;
    // Dropping one major moves the first tick in by half a unit. For length 1000 and unit 254, 3
    // majors with margin 119 become 2 with margin 246, so the middle tick is at 500.
    if (majors % 2 != 0) {
        --majors;
        margin += unit / 2;
    }
    const double quarterStart = margin < quarter ? margin : margin - quarter * std::trunc(margin / quarter);
    const double sixteenthStart = quarterStart - sixteenth * std::trunc(quarterStart / sixteenth);
    const double scale = input.zoom / 100;
    const int half = input.thickness / 2;
    TickWriter writer(input, majors);
    writer.Draw(unit * scale, margin, majors, input.thickness, false, true);
    // Must run before the sixteenths, which are checked against the positions recorded here.
    writer.Draw(quarter * scale, quarterStart, quarters, half, true, false);
    writer.Draw(sixteenth * scale, sixteenthStart, sixteenths, half / 2, false, false);
    return writer.Take();
}

} // namespace

std::vector<RulerTick> RulerTicks(const RulerScaleInput& input)
{
    // Written as negated comparisons so that NaN is rejected too. The unit must be positive even
    // for metric rulers, which do not use it; otherwise the inch layout would divide by zero.
    if (!(input.length > 0) || !(input.unitPoints > 0))
        return {};
    return input.metric ? MetricTicks(input) : InchTicks(input);
}

} // namespace corvantia
