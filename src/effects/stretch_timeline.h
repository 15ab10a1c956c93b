#pragma once

#include <deque>

// Remembers which moment of the source went into which moment of the stretched output. Both count seconds.
class StretchTimeline {
public:
    // The output begins anew, with this moment of the source.
    void Restart(double source);
    // Neither time is allowed to run backwards.
    void Mark(double output, double source);
    // Even between two marks, and constant beyond the outer ones.
    double SourceAt(double output) const;

private:
    struct Point {
        double output;
        double source;
    };

    std::deque<Point> points_{{0, 0}};
};
