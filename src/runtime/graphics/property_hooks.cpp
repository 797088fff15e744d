/*
 * Implements the per-property hooks that the model's property tables call: getters that compute a
 * value instead of returning the stored one, checkers that normalise or reject a value before it
 * is stored, appliers that store a value together with what it drags along, and recomputers that
 * run once the value is stored. Appliers mostly store through m.assign, and reparent writes
 * o.props itself and then calls notifyChanged. Most recomputers end in updateAutoLimits on the
 * affected axes.
 */
#include "runtime/graphics/property_hooks.h"

#include <algorithm>
#include <cmath>

#include "runtime/dispatch/error.h"
#include "runtime/graphics/operations.h"

namespace rt::hooks {

namespace {

// Takes the first four reals of v as a Rect, so v must hold at least four numbers.
Rect rectOf(const Value& v) {
    const auto d = v.real();
    return {d[0], d[1], d[2], d[3]};
}

// Packs a Rect into a 1-by-4 row, the inverse of rectOf.
Value rowOf(const Rect& r) { return Value::row({r[0], r[1], r[2], r[3]}); }

// The types for which reparent recomputes the automatic limits of both the old parent and the new
// one.
bool drawsData(ObjectType t) {
    return t == ObjectType::Line || t == ObjectType::Patch || t == ObjectType::Image;
}

}  // namespace

// ---------------------------------------------------------------- reading

Value type(const GraphicsModel&, const Object& o) { return Value(typeName(o.type)); }

// Children whose HandleVisibility is off are left out unless the root (object 0) has
// ShowHiddenHandles on. Walking kids back to front lists the newest child first. With no children
// the result is a 0-by-1 empty, not a plain [].
Value children(const GraphicsModel& m, const Object& o) {
    const bool showHidden = m.prop(m.obj(0), "showhiddenhandles").text() == "on";
    std::vector<double> v;
    for (auto it = o.kids.rbegin(); it != o.kids.rend(); ++it)
        if (showHidden || m.prop(m.obj(*it), "handlevisibility").text() != "off") v.push_back(*it);
    return v.empty() ? Value::empty(0, 1) : Value::column(v);
}

Value parent(const GraphicsModel&, const Object& o) {
    // Only the root (handle 0) reports an empty parent.
    return o.handle == 0 ? Value() : Value(o.parent);
}

Value currentFigure(const GraphicsModel& m, const Object&) {
    // A current figure of 0 means there is none, and it reads as empty.
    const Handle f = m.currentFigure();
    return f == 0 ? Value() : Value(f);
}

Value screenPixelsPerInch(const GraphicsModel& m, const Object&) {
    return Value(m.screen().pixelsPerInch);
}

Value screenSize(const GraphicsModel& m, const Object& o) {
    const ScreenInfo s = m.screen();
    const Unit u = unitFromName(m.prop(o, "units").text());
    // The whole screen rectangle is converted from pixels into the root's Units, with the screen's
    // own width and height as the reference size.
    return rowOf(rectFromPixels({0, 0, s.width, s.height}, u, s.width, s.height, s.pixelsPerInch));
}

// The title, x-label and y-label are read from labels slots 0, 1 and 2.
Value title(const GraphicsModel&, const Object& o) { return Value(o.labels[0]); }
Value xLabel(const GraphicsModel&, const Object& o) { return Value(o.labels[1]); }
Value yLabel(const GraphicsModel&, const Object& o) { return Value(o.labels[2]); }

// Computed on reading, so they always match the current limits and size.
Value xTick(const GraphicsModel& m, const Object& o) {
    // In manual mode the stored XTick is returned unchanged.
    return m.prop(o, "xtickmode").text() == "auto" ? m.autoTicks(o, true) : m.prop(o, "xtick");
}

Value yTick(const GraphicsModel& m, const Object& o) {
    return m.prop(o, "ytickmode").text() == "auto" ? m.autoTicks(o, false) : m.prop(o, "ytick");
}

Value xLim(const GraphicsModel& m, const Object& o) {
    // settleLimits runs first, so the stored limits are brought up to date before they are read.
    m.settleLimits(o);
    return m.prop(o, "xlim");
}

Value yLim(const GraphicsModel& m, const Object& o) {
    m.settleLimits(o);
    return m.prop(o, "ylim");
}

Value cLim(const GraphicsModel& m, const Object& o) {
    m.settleLimits(o);
    return m.prop(o, "clim");
}

Value extent(const GraphicsModel& m, const Object& o) { return m.textExtent(o); }

Value controlString(const GraphicsModel& m, const Object& o) {
    // While the control holds packed list rows, String reads as those rows in cell form.
    return o.listRows ? o.listRows->cell() : m.prop(o, "string");
}

Value textPosition(const GraphicsModel& m, const Object& o) { return m.textPosition(o); }

Value paperSize(const GraphicsModel& m, const Object& o) {
    const auto in =
        paperSizeInches(m.prop(o, "papertype").text(), m.prop(o, "paperorientation").text());
    const Unit u = unitFromName(m.prop(o, "paperunits").text());
    // In normalized paper units the paper is its own reference, so its size reads as [1 1].
    if (u == Unit::Normalized) return Value::row({1, 1});
    return Value::row({paperFromInches(in[0], u, in[0]), paperFromInches(in[1], u, in[1])});
}

// ---------------------------------------------------------------- checking

void currentAxes(GraphicsModel& m, const Object& o, Value& v) {
    // An empty value clears CurrentAxes and is accepted without any check.
    if (v.isEmpty()) return;
    const Object& a = m.obj(v.scalar());
    if (a.type != ObjectType::Axes || a.parent != o.handle)
        throw Error("CurrentAxes must be an axes of this figure.");
}

void colormap(GraphicsModel&, const Object&, Value& v) {
    // An empty colormap is replaced by the default map before it is stored.
    if (v.isEmpty()) v = defaultColormap();
}

// ---------------------------------------------------------------- applying

void reparent(GraphicsModel& m, Object& o, int index, const Value& v) {
    // The checks run in this order: empty value, root, unchanged parent, allowed parent type, axes
    // label.
    if (v.isEmpty()) throw Error("Parent must be a handle.");
    const Handle np = v.scalar();
    const Handle h = o.handle;
    if (h == 0) throw Error("The root has no parent.");
    // Setting the present parent returns before the type and label checks, and nothing is
    // notified.
    if (np == o.parent) return;
    const Object& p = m.obj(np);
    if (!allowedParentFor(o.type, p.type))
        throw Error(std::string("A ") + typeName(o.type) + " cannot be a child of a " +
                    typeName(p.type) + ".");
    if (o.isLabel) throw Error("An axes label cannot change its parent.");
    const Handle old = o.parent;
    // Moves h from the old parent's kids to the end of the new parent's kids, which makes it the
    // new parent's newest child.
    auto& ok = m.obj(old).kids;
    ok.erase(std::remove(ok.begin(), ok.end(), h), ok.end());
    m.obj(np).kids.push_back(h);
    o.parent = np;
    // The value is written straight into props rather than through assign, so the change is
    // notified by hand.
    o.props[static_cast<std::size_t>(index)] = Value(np);
    m.notifyChanged(o, index);
    if (drawsData(o.type)) {
        m.updateAutoLimits(old, o.type == ObjectType::Image);
        m.updateAutoLimits(np, o.type == ObjectType::Image);
    }
}

void tag(GraphicsModel& m, Object& o, int index, const Value& v) {
    const Value old = o.props[static_cast<std::size_t>(index)];
    // An unchanged tag skips both the reindexing and the assign.
    if (old.equals(v)) return;
    // The Tag index is moved from the old value to the new one before the value is stored.
    m.indexTag(o.handle, old, v);
    m.assign(o, index, v);
}

void controlString(GraphicsModel& m, Object& o, int index, const Value& v) {
    // Records whether packed rows existed before they are dropped, because the notification below
    // depends on it.
    const bool packed = o.listRows != nullptr;
    o.listRows.reset();
    // The stored String may equal the new one while the packed rows showed something else.
    if (!m.assign(o, index, v) && packed) m.notifyChanged(o, index);
}

void makeCurrent(GraphicsModel& m, Object&, int, const Value& v) {
    // An empty value does nothing; the value is not stored at index here.
    if (!v.isEmpty()) m.makeCurrentFigure(v.scalar());
}

void placeText(GraphicsModel& m, Object& o, int index, const Value& v) {
    // Clears autoPosition, so the axes no longer place this text.
    o.autoPosition = false;
    m.assign(o, index, v);
}

void units(GraphicsModel& m, Object& o, int index, const Value& v) {
    const Unit from = unitFromName(o.props[static_cast<std::size_t>(index)].text());
    const Unit to = unitFromName(v.text());
    // Equal units return early without storing anything.
    if (from == to) return;
    // Both pixel sizes are taken before the new Units is stored, while Position is still read in
    // the old units.
    const Rect px = m.pixelRect(o);
    const auto ps = m.parentPixelSize(o);
    m.assign(o, index, v);
    // Position is rewritten in the new units against the parent's pixel size, so the object stays
    // where it is.
    m.assign(o, "position", rowOf(rectFromPixels(px, to, ps[0], ps[1], m.screen().pixelsPerInch)));
}

void textUnits(GraphicsModel& m, Object& o, int index, const Value& v) {
    const Unit from = unitFromName(o.props[static_cast<std::size_t>(index)].text());
    const Unit to = unitFromName(v.text());
    if (from == to) return;
    const auto px = m.textPositionPixels(o);
    const Value pos = m.prop(o, "position");
    // Keeps z from a three-element position, and uses 0 otherwise.
    const double z = pos.numel() > 2 ? pos.at(2) : 0;
    m.assign(o, index, v);
    const Object& ax = m.obj(o.parent);
    const Rect axPx = m.pixelRect(ax);
    Value np;
    // Data units go through the axes' data mapping. Any other unit treats the point as a zero-size
    // rectangle, measured against the axes' pixel width and height.
    if (to == Unit::Data) {
        const auto d = m.pixelsToData(ax, px[0], px[1]);
        np = Value::row({d[0], d[1], z});
    } else {
        const Rect r =
            rectFromPixels({px[0], px[1], 0, 0}, to, axPx[2], axPx[3], m.screen().pixelsPerInch);
        np = Value::row({r[0], r[1], z});
    }
    m.assign(o, "position", np);
}

void fontUnits(GraphicsModel& m, Object& o, int index, const Value& v) {
    const Unit from = unitFromName(o.props[static_cast<std::size_t>(index)].text());
    const Unit to = unitFromName(v.text());
    const double ppi = m.screen().pixelsPerInch;
    // Text gets a reference length of 0, and every other object uses its own pixel height. There
    // is no equal-units shortcut, so equal units convert out to pixels and back.
    const double parentLen = o.type == ObjectType::Text ? 0 : m.pixelRect(o)[3];
    const double px = lengthToPixels(m.prop(o, "fontsize").scalar(), from, parentLen, ppi);
    m.assign(o, index, v);
    m.assign(o, "fontsize", Value(lengthFromPixels(px, to, parentLen, ppi)));
}

void paperUnits(GraphicsModel& m, Object& o, int index, const Value& v) {
    const Unit from = unitFromName(o.props[static_cast<std::size_t>(index)].text());
    const Unit to = unitFromName(v.text());
    const auto paper =
        paperSizeInches(m.prop(o, "papertype").text(), m.prop(o, "paperorientation").text());
    const Rect r = rectOf(m.prop(o, "paperposition"));
    // Sets the reference length for each element: x and width against the paper width, y and
    // height against the paper height.
    const double pl[4] = {paper[0], paper[1], paper[0], paper[1]};
    std::vector<double> out(4);
    for (int k = 0; k < 4; ++k)
        out[k] = paperFromInches(paperToInches(r[k], from, pl[k]), to, pl[k]);
    m.assign(o, index, v);
    m.assign(o, "paperposition", Value::row(out));
}

// ---------------------------------------------------------------- recomputing

void limitMode(GraphicsModel& m, Object& o, const Value& v, bool) {
    // Only a value of auto recomputes, and `changed` is ignored, so setting auto again also
    // recomputes.
    if (v.text() == "auto") m.updateAutoLimits(o.handle);
}

// The tick count and a 1:1 aspect depend on the axes' size in pixels. Setting
// DataAspectRatio to its present value still fixes its mode, so this runs unchanged too.
void axesSize(GraphicsModel& m, Object& o, const Value&, bool) {
    m.updateAutoLimits(o.handle, false);
}

void figureSize(GraphicsModel& m, Object& o, const Value&, bool changed) {
    if (!changed) return;
    // Iterates a copy of kids, so the loop does not depend on the list staying as it is while
    // limits are recomputed. Only direct axes children are updated.
    for (Handle k : std::vector<Handle>(o.kids))
        if (m.obj(k).type == ObjectType::Axes) m.updateAutoLimits(k, false);
}

void childData(GraphicsModel& m, Object& o, const Value&, bool changed) {
    if (!changed) return;
    // Clears the cached extent before the parent's limits are recomputed.
    o.extent = {};
    m.updateAutoLimits(o.parent, o.type == ObjectType::Image);
}

}  // namespace rt::hooks
