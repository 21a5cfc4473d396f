#include "ui/ui_kit.h"

namespace mb::ui_kit {

RectTransform& Place(GameObject& parent, std::string_view name, Rect r) {
    GameObject& o = parent.CreateChild(std::string(name));
    auto& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
    rt.anchoredPosition = {r.x, r.y};
    rt.sizeDelta = {r.width, r.height};
    return rt;
}

Image& AddImage(GameObject& parent, std::string_view name, Rect r, const std::string& sprite,
                Color color) {
    Image& image = Place(parent, name, r).GetGameObject().AddComponent<Image>(sprite, color);
    image.raycastTarget = false;
    return image;
}

Text& AddText(GameObject& parent, std::string_view name, Rect r, std::string_view text, int size,
              Color color, bool bold) {
    Text& t = Place(parent, name, r).GetGameObject().AddComponent<Text>(std::string(text), size);
    t.color = color;
    t.alignment = TextAnchor::MiddleCenter;
    t.bold = bold;
    t.raycastTarget = false;
    return t;
}

Track AlphaTrack(const std::string& target, std::vector<Keyframe> keys) {
    Track t;
    t.target = target;
    t.property = AnimProperty::Alpha;
    t.keys = std::move(keys);
    t.ease = Ease::Smooth;
    return t;
}

void CollectFaded(const GameObject& object, const std::string& path,
                  std::vector<std::string>& out) {
    if (object.GetComponent<Graphic>() != nullptr) out.push_back(path);
    for (const auto& child : object.Children())
        CollectFaded(*child, path + "/" + child->Name(), out);
}

}  // namespace mb::ui_kit
