// The figures of several rounds of a benchmark: least, middle and most, so
// that a line shows both the typical value and how much the machine's other
// work moved it.
//
//   TRounds ratio;
//   for (int r = 0; r < 5; ++r) ratio.Add(Measure() / Reference());
//   std::printf("ratio %s (goal <= 4)\n", ratio.Text("%.2f").c_str());
//   if (ratio.Median() <= 4) ...
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

class TRounds {
public:
    void Add(double value) { values_.push_back(value); }
    int Count() const { return int(values_.size()); }
    double Min() const {
        return values_.empty() ? 0 : *std::min_element(values_.begin(), values_.end());
    }
    double Max() const {
        return values_.empty() ? 0 : *std::max_element(values_.begin(), values_.end());
    }
    // The middle value; of an even count, the mean of the two middle ones.
    double Median() const {
        if (values_.empty()) return 0;
        std::vector<double> v = values_;
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }
    // "min A / median B / max C", each printed with the given format.
    std::string Text(const char* format) const {
        const std::string f =
            std::string("min ") + format + " / median " + format + " / max " + format;
        char out[160];
        std::snprintf(out, sizeof out, f.c_str(), Min(), Median(), Max());
        return out;
    }

private:
    std::vector<double> values_;
};
