#include "platform/engine/canvas.h"

#include <algorithm>

#include "platform/engine/canvas_internal.h"
#include "platform/engine/event_system.h"

namespace mb {

uint64_t g_structureEpoch = 1;

namespace {

Rect Intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width),
          y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

// --- Canvas ---

float Canvas::Scale() const {
    return CanvasScale(ScreenOf(GetEngine()));
}

Vec2 Canvas::CanvasToScreen(Vec2 canvas) const {
    return CanvasToScreenPoint(ScreenOf(GetEngine()), canvas);
}

Vec2 Canvas::ScreenToCanvas(Vec2 pixels) const {
    return ScreenToCanvasPoint(ScreenOf(GetEngine()), pixels);
}

void Canvas::Awake() {
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) rt = &GetGameObject().AddComponent<RectTransform>();
    rt->canvas_ = this;
}

void Canvas::OnDestroy() {
    if (RectTransform* rt = GetComponent<RectTransform>())
        if (rt->canvas_.Get() == this) rt->canvas_ = {};
}

void Canvas::OnUiEnable() {
    built_ = false;
    GetEngine().Module<EventSystem>().AddCanvas(*this);
}

void Canvas::OnUiDisable() {
    if (EventSystem* es = GetEngine().GetModule<EventSystem>()) es->RemoveCanvas(*this);
    nodes_.clear();
    built_ = false;
}

bool Canvas::ValidateFrom(GameObject& object, int depth, size_t& index) {
    if (index >= nodes_.size()) return false;
    const Node& n = nodes_[index];
    if (n.id != object.Id() || n.depth != depth) return false;
    ++index;
    if (n.boundary) return true;
    for (auto& child : object.Children())
        if (child->ActiveSelf() && !ValidateFrom(*child, depth + 1, index)) return false;
    return true;
}

bool Canvas::StructureValid() {
    if (!built_ || builtEpoch_ != g_structureEpoch) return false;
    size_t index = 0;
    return ValidateFrom(GetGameObject(), 0, index) && index == nodes_.size();
}

void Canvas::Collect(GameObject& object, int depth, int parent) {
    const int index = static_cast<int>(nodes_.size());
    Node n;
    n.object = &object;
    n.id = object.Id();
    n.depth = depth;
    n.parent = parent;
    for (auto& c : object.Components()) {
        if (!c->IsActiveAndEnabled()) continue;
        auto* ui = dynamic_cast<UiBehaviour*>(c.get());
        if (!ui) continue;
        const unsigned k = ui->Kinds();
        if ((k & KIND_CANVAS) && parent >= 0) n.boundary = true;
        if ((k & KIND_RECT) && !n.rect) n.rect = static_cast<RectTransform*>(ui);
        if ((k & KIND_GRAPHIC) && !n.graphic) n.graphic = static_cast<Graphic*>(ui);
        if ((k & KIND_SELECTABLE) && !n.selectable) n.selectable = static_cast<Selectable*>(ui);
        if ((k & KIND_SLIDER) && !n.slider) n.slider = static_cast<Slider*>(ui);
        if ((k & KIND_SCROLL) && !n.scroll) n.scroll = static_cast<ScrollRect*>(ui);
        if (k & KIND_MASK) n.mask = true;
    }
    if (n.boundary) {
        // A nested canvas draws and answers for itself.
        n.rect = nullptr;
        n.graphic = nullptr;
        n.selectable = nullptr;
        n.slider = nullptr;
        n.scroll = nullptr;
        n.mask = false;
    }
    const Node* p = parent >= 0 ? &nodes_[static_cast<size_t>(parent)] : nullptr;
    n.selectableOwner = n.selectable ? index : (p ? p->selectableOwner : -1);
    n.dragOwner = (n.slider || n.scroll) ? index : (p ? p->dragOwner : -1);
    n.clipOwner = p ? (p->mask ? parent : p->clipOwner) : -1;
    const bool boundary = n.boundary;
    nodes_.push_back(n);
    if (boundary) return;
    for (auto& child : object.Children())
        if (child->ActiveSelf()) Collect(*child, depth + 1, index);
}

void Canvas::Rebuild() {
    nodes_.clear();
    Collect(GetGameObject(), 0, -1);
    builtEpoch_ = g_structureEpoch;
    built_ = true;
}

void Canvas::UpdateLayout() {
    if (!StructureValid()) Rebuild();
    placed_.resize(nodes_.size());
    for (size_t i = 0; i < nodes_.size(); ++i) {
        const Node& n = nodes_[i];
        Placed& out = placed_[i];
        RectMath::Space s;
        if (n.parent >= 0) {
            const Placed& p = placed_[static_cast<size_t>(n.parent)];
            const RectMath::Space ps{p.layout, p.scale, p.offset};
            s = n.rect ? RectMath::Child(ps, *n.rect, n.object->GetTransform().LocalScale()) : ps;
        }
        out.layout = s.layout;
        out.scale = s.scale;
        out.offset = s.offset;
        out.world = RectMath::World(s);
        // The clip of this node: what its masked ancestors leave visible.
        if (n.clipOwner >= 0) {
            const Node& owner = nodes_[static_cast<size_t>(n.clipOwner)];
            const Placed& po = placed_[static_cast<size_t>(n.clipOwner)];
            out.clip = owner.clipOwner >= 0 ? Intersect(po.world, po.clip) : po.world;
            out.clipped = true;
        } else {
            out.clipped = false;
        }
    }
}

int Canvas::Raycast(Vec2 p) const {
    for (size_t i = nodes_.size(); i-- > 0;) {
        const Node& n = nodes_[i];
        if (!n.graphic || !n.graphic->raycastTarget) continue;
        const Placed& pl = placed_[i];
        if (!pl.world.Contains(p)) continue;
        if (pl.clipped && !pl.clip.Contains(p)) continue;
        return static_cast<int>(i);
    }
    return -1;
}

const std::vector<CanvasDrawItem>& Canvas::DrawList() {
    drawList_.clear();
    if (!IsActiveAndEnabled()) return drawList_;
    UpdateLayout();
    for (size_t i = 0; i < nodes_.size(); ++i) {
        const Node& n = nodes_[i];
        if (!n.graphic) continue;
        const Placed& p = placed_[i];
        CanvasDrawItem item;
        item.graphic = n.graphic;
        item.rect = p.world;
        item.clip = p.clip;
        item.clipped = p.clipped;
        item.scale = p.scale;
        item.layout = p.layout;
        item.pivot =
            n.rect ? Vec2{p.offset.x + p.scale.x * (p.layout.x + n.rect->pivot.x * p.layout.width),
                          p.offset.y + p.scale.y * (p.layout.y + n.rect->pivot.y * p.layout.height)}
                   : p.world.Center();
        const Quat q = n.object->GetTransform().LocalRotation();
        if (q.x != 0 || q.y != 0 || q.z != 0) item.rotationDegrees = q.EulerAngles().z;
        drawList_.push_back(item);
    }
    return drawList_;
}

// --- Helpers ---

Canvas* CanvasOf(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->Parent())
        if (Canvas* c = o->GetComponent<Canvas>()) return c;
    return nullptr;
}

Vec2 ScreenPointOf(const RectTransform& rt) {
    Rect r = rt.WorldRect();
    for (const GameObject* o = rt.GetGameObject().Parent(); o; o = o->Parent()) {
        if (RectMask2D* m = o->GetComponent<RectMask2D>(); m && m->IsActiveAndEnabled())
            if (RectTransform* mr = o->GetComponent<RectTransform>()) {
                const Rect visible = Intersect(r, mr->WorldRect());
                if (visible.width > 0 && visible.height > 0) r = visible;
            }
        if (o->GetComponent<Canvas>()) break;
    }
    return CanvasToScreenPoint(ScreenOf(rt.GetEngine()), r.Center());
}

}  // namespace mb
