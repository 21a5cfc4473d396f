/*
 * Builds the puzzle's shared widgets out of plain images and texts placed by fixed rectangles.
 * Depth comes from drawing order: a darker copy of the shape is added to the same parent first, a
 * little lower, and the face then covers all but its lower edge. Builders return the object or
 * text the caller goes on to fill, while the background is complete once built and moves through
 * components on its hexagons.
 */
#include "puzzle/pz_ui_kit.h"

#include <string>

#include "platform/engine/animator.h"
#include "puzzle/pz_movers.h"
#include "ui/ui_kit.h"

namespace mb {

using ui_kit::AddImage;
using ui_kit::AddText;

namespace pz_look {

Color PieceColor(int id) {
    static constexpr Color COLORS[] = {
        Color::Rgb(255, 107, 107), Color::Rgb(255, 178, 62), Color::Rgb(255, 217, 61),
        Color::Rgb(107, 203, 119), Color::Rgb(77, 150, 255), Color::Rgb(155, 114, 242),
        Color::Rgb(255, 128, 196), Color::Rgb(64, 201, 201), Color::Rgb(63, 81, 181),
        Color::Rgb(194, 24, 91),   Color::Rgb(255, 112, 67), Color::Rgb(0, 150, 136),
        Color::Rgb(176, 132, 92),  Color::Rgb(140, 214, 72)};
    constexpr int n = static_cast<int>(std::size(COLORS));
    // The second remainder brings negative ids into range: with 14 colours, -1 gives -1, then 13,
    // the last entry, while 14 wraps round to 0.
    return COLORS[((id % n) + n) % n];
}

Color Darker(Color c, float amount) {
    // The black end of the blend takes over the colour's own alpha, so darkening leaves the
    // transparency unchanged.
    return Lerp(c, Color{0, 0, 0, c.a}, amount);
}

}  // namespace pz_look

GameObject& PZAddButton(GameObject& parent, std::string_view name, Rect r, Color color,
                        std::string_view icon, std::string_view label,
                        std::function<void()> onClick, int labelSize) {
    // The lip is a sibling and not a child, so it stays outside the object that the button's
    // animator sits on.
    AddImage(parent, std::string(name) + "_Lip", {r.x, r.y - 10, r.width, r.height}, "rounded",
             pz_look::Darker(color));
    GameObject& button = ui_kit::Place(parent, name, r).GetGameObject();
    button.AddComponent<Image>("rounded", color);
    Animator& anim = button.AddComponent<Animator>(FormButtonController());
    const Handle<Animator> animHandle(&anim);
    // The animator is held by handle and looked up at each press, so a press still runs onClick
    // when the animator is gone. An empty onClick is allowed too.
    button.AddComponent<Button>().onClick = [animHandle, onClick](GameObject&) {
        if (Animator* a = animHandle.Get()) a->Play("Click");
        if (onClick) onClick();
    };
    // The icon takes 62% of the height up to a cap of 110: a button 150 high gets 93, one 240 high
    // gets 110.
    const float side = std::min(r.height * 0.62f, 110.0f);
    const bool both = !icon.empty() && !label.empty();
    if (!icon.empty()) {
        const float x = both ? 36 : (r.width - side) / 2;
        AddImage(button, "Icon", {x, (r.height - side) / 2, side, side}, std::string(icon),
                 pz_look::WHITE);
    }
    if (!label.empty()) {
        // With an icon the label starts where the icon ends: on a 500 by 150 button that is 36 +
        // 93 = 129, leaving a width of 361 before the right margin of 10.
        const float left = both ? 36 + side : 10;
        AddText(button, "Label", {left, 0, r.width - left - 10, r.height}, label, labelSize,
                pz_look::WHITE, true);
    }
    return button;
}

GameObject& PZAddCard(GameObject& parent, std::string_view name, Rect r, Color ribbon,
                      std::string_view title, Handle<Text>* titleText) {
    AddImage(parent, std::string(name) + "_Lip", {r.x, r.y - 14, r.width, r.height}, "rounded",
             pz_look::Darker(ribbon, 0.3f));
    GameObject& card = AddImage(parent, name, r, "rounded", pz_look::CARD).GetGameObject();
    // The ribbon starts 90 below the card's top edge and is 150 high, so it stands 60 above the
    // card.
    Image& band =
        AddImage(card, "Ribbon", {60, r.height - 90, r.width - 120, 150}, "rounded", ribbon);
    Text& t = AddText(band.GetGameObject(), "Text_Title", {20, 0, r.width - 160, 150}, title, 72,
                      pz_look::WHITE, true);
    // The title's handle is handed back only to callers that passed a place for it.
    if (titleText) *titleText = &t;
    return card;
}

Text& PZAddTitle(GameObject& parent, std::string_view name, Rect r, Color color) {
    AddImage(parent, std::string(name) + "_Lip", {r.x, r.y - 12, r.width, r.height}, "rounded",
             pz_look::Darker(color));
    GameObject& pill = AddImage(parent, name, r, "rounded", color).GetGameObject();
    return AddText(pill, "Text_Title", {20, 0, r.width - 40, r.height}, "", 72, pz_look::WHITE,
                   true);
}

Text& PZAddCoinsPill(GameObject& parent, std::string_view textName, Rect r, std::string_view text,
                     int textSize) {
    GameObject& pill =
        AddImage(parent, "Coins_Pill", r, "rounded", Color::Rgb(255, 244, 210)).GetGameObject();
    // The coin's left margin is its vertical margin plus 5, and the same margin is kept at the
    // right. For a pill of 300 by 100 the coin is 78 wide at x 16, and the text runs from 94 to
    // 284.
    const float side = r.height * 0.78f, y = (r.height - side) / 2, x = y + 5;
    AddImage(pill, "Coin", {x, y, side, side}, "coin", pz_look::WHITE);
    return AddText(pill, textName, {x + side, 0, r.width - 2 * x - side, r.height}, text, textSize,
                   pz_look::Darker(pz_look::ORANGE, 0.3f), true);
}

void PZAddBackground(GameObject& canvas) {
    constexpr int BANDS = 16;
    const float band = REFERENCE_HEIGHT / BANDS;
    for (int i = 0; i < BANDS; ++i) {
        // Dividing by 15 and not 16 makes the first band exactly SKY_TOP and the last exactly
        // SKY_BOTTOM. Each band is one unit taller than its share, so it overlaps the one above
        // and no seam shows.
        const float t = static_cast<float>(i) / (BANDS - 1);
        AddImage(
            canvas, "Sky_" + std::to_string(i),
            {0, REFERENCE_HEIGHT - band * static_cast<float>(i + 1), REFERENCE_WIDTH, band + 1}, "",
            Lerp(pz_look::SKY_TOP, pz_look::SKY_BOTTOM, t));
    }
    // Soft hexagons drifting and turning slowly.
    struct Drift {
        Rect r;
        float alpha, speed, turn;
    };
    constexpr Drift DRIFTS[] = {{{60, 1500, 220, 220}, 0.12f, 5.0f, 8},
                                {{820, 1250, 160, 160}, 0.10f, 4.0f, -10},
                                {{700, 300, 260, 260}, 0.08f, 6.0f, 6},
                                {{-40, 560, 180, 180}, 0.10f, 5.5f, -7},
                                {{430, 1700, 120, 120}, 0.14f, 3.5f, 12}};
    for (const Drift& d : DRIFTS) {
        GameObject& hex =
            AddImage(canvas, "Drift", d.r, "hexagon", Color{1, 1, 1, d.alpha}).GetGameObject();
        PZMoveOnLine& line = hex.AddComponent<PZMoveOnLine>();
        // Both ends of the path derive from the starting rectangle, the second lying 30 to the
        // right and 60 up.
        line.pointA = {d.r.x, d.r.y, 0};
        line.pointB = {d.r.x + 30, d.r.y + 60, 0};
        line.speed = d.speed;
        hex.AddComponent<PZCRotate>().speed = d.turn;
    }
}

}  // namespace mb
