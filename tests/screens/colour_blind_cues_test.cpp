// The low-need cue seen without full colour vision: the main screen is rendered and every pixel
// passed through the deuteranopia and protanopia simulations of Machado, Oliveira and Fernandes
// (2009, full severity, on linear RGB). A need under 8 % must still stand out from the others:
// its ring apart from a calm ring, and its exclamation badge where the calm ones have none.
#include <array>
#include <cmath>

#include "screen_fixture.h"
#include "yard/character_values.h"

namespace mb {
namespace {

using Matrix = std::array<std::array<float, 3>, 3>;

constexpr Matrix DEUTERANOPIA{{{0.367322f, 0.860646f, -0.227968f},
                               {0.280085f, 0.672501f, 0.047413f},
                               {-0.011820f, 0.042940f, 0.968881f}}};
constexpr Matrix PROTANOPIA{{{0.152286f, 1.052583f, -0.204868f},
                             {0.114503f, 0.786281f, 0.099216f},
                             {-0.003882f, -0.048116f, 1.051998f}}};

float ToLinear(int v) {
    const float c = static_cast<float>(v) / 255.0f;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

int ToSrgb(float c) {
    c = std::clamp(c, 0.0f, 1.0f);
    const float s = c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f;
    return static_cast<int>(std::lround(s * 255));
}

Rgb Simulate(const Matrix& m, Rgb p) {
    const float in[3] = {ToLinear(p.r), ToLinear(p.g), ToLinear(p.b)};
    int out[3];
    for (int i = 0; i < 3; ++i)
        out[i] = ToSrgb(m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2]);
    return {out[0], out[1], out[2]};
}

float Luma(Rgb p) {
    return 0.2126f * static_cast<float>(p.r) + 0.7152f * static_cast<float>(p.g) +
           0.0722f * static_cast<float>(p.b);
}

struct Filter {
    const char* name;
    Matrix matrix;
};

class ColourBlindCues : public ScreenTest {
  protected:
    // The ring's colour at the circle's left edge, where no fill under 75 % reaches.
    Rgb RingLeft(const Matrix& m, PixelRect button) {
        const int x = button.x0 + static_cast<int>(static_cast<float>(button.Width()) * 0.05f);
        const int y = (button.y0 + button.y1) / 2;
        int r = 0, g = 0, b = 0, n = 0;
        for (int dy = -2; dy <= 2; ++dy, ++n) {
            const Rgb p = Simulate(m, Pixel(x, y + dy));
            r += p.r, g += p.g, b += p.b;
        }
        return {r / n, g / n, b / n};
    }
    // The share of dark pixels in the circle's top-right corner, where the badge sits.
    float DarkInCorner(const Matrix& m, PixelRect button) {
        int dark = 0, all = 0;
        for (int y = button.y0; y < button.y0 + button.Height() / 3; ++y)
            for (int x = button.x1 - button.Width() / 3; x < button.x1; ++x, ++all)
                if (Luma(Simulate(m, Pixel(x, y))) < 70) ++dark;
        return static_cast<float>(dark) / static_cast<float>(all);
    }
};

TEST_F(ColourBlindCues, LowNeedsStillStandOutUnderDeuteranopiaAndProtanopia) {
    Open({"Low",
          {{"Pref_Water_Percent", 3},
           {"Pref_Food_Percent", CharacterValues::MIN_PERCENT_RED_CIRCLE - 1},
           {"Pref_Fun_Percent", CharacterValues::MIN_PERCENT_RED_CIRCLE},
           {"Pref_Sleep_Percent", 40}},
          {},
          ""});
    Render();
    const std::vector<std::string> low{"Button_Water", "Button_Food"};
    const std::vector<std::string> calm{"Button_Fun", "Button_Sleep"};
    auto rect = [&](const std::string& name) {
        return ScreenRect(*Object(name).GetComponent<RectTransform>());
    };
    for (const Filter& f :
         {Filter{"deuteranopia", DEUTERANOPIA}, Filter{"protanopia", PROTANOPIA}}) {
        SCOPED_TRACE(f.name);
        for (const std::string& l : low) {
            EXPECT_GT(DarkInCorner(f.matrix, rect(l)), 0.15f) << l << " shows no badge";
            for (const std::string& c : calm) {
                EXPECT_LT(DarkInCorner(f.matrix, rect(c)), 0.03f) << c << " shows a badge";
                const float apart = std::fabs(Luma(RingLeft(f.matrix, rect(l))) -
                                              Luma(RingLeft(f.matrix, rect(c))));
                EXPECT_GT(apart, 40.0f) << l << "'s ring looks like " << c << "'s";
            }
        }
    }
}

}  // namespace
}  // namespace mb
