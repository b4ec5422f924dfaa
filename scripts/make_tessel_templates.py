#!/usr/bin/env python3
"""Writes the debug inspector's templates (assets/templates/tessel/*.json), its look asset
(assets/data/tessel/Settings.json) and its two icons (assets/ui/tessel/*.png).

The panel is laid out in canvas units of a 540 x 960 reference screen (scaled with the width).
Run again after changing a layout: python3 scripts/make_tessel_templates.py
"""
import json
import math
import os

from make_ui_icons import write_png

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
TEMPLATES = os.path.join(ROOT, "templates", "tessel")
UI = os.path.join(ROOT, "ui", "tessel")

TEXT = "#E8EAF2"
DIM = "#9AA0B4"
CARD = "#2B3042"
FIELD = "#1A1D27"
BUTTON = "#3A4160"


def rect(anchor_min=(0.5, 0.5), anchor_max=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "fields": {"anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
                                                 "anchoredPosition": list(pos), "sizeDelta": list(size),
                                                 "pivot": list(pivot)}}


def stretch(left=0, bottom=0, right=0, top=0):
    # Offsets in from each edge of the parent.
    return {"type": "RectTransform", "fields": {
        "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
        "anchoredPosition": [(left - right) / 2, (bottom - top) / 2],
        "sizeDelta": [-(left + right), -(bottom + top)]}}


def top_strip(height, left=0, right=0, top=0):
    return {"type": "RectTransform", "fields": {
        "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
        "anchoredPosition": [(left - right) / 2, -top], "sizeDelta": [-(left + right), height]}}


def image(color, shape="Rectangle", radius=0, raycast=False, sprite=None):
    f = {"color": color, "shape": shape, "raycastTarget": raycast}
    if radius:
        f["cornerRadius"] = radius
    if sprite:
        f["sprite"] = sprite
    return {"type": "Image", "fields": f}


def text(value="", size=16, color=TEXT, align="MiddleLeft", bold=False, wrap=False):
    return {"type": "Text", "fields": {"text": value, "fontSize": size, "color": color, "alignment": align,
                                       "bold": bold, "wrap": wrap}}


def layout(height=None, width=None, ignore=False):
    f = {}
    if ignore:
        f["ignoreLayout"] = True
    if height is not None:
        f["preferredHeight"] = height
    if width is not None:
        f["preferredWidth"] = width
    return {"type": "LayoutElement", "fields": f}


def vertical(spacing=0, pad=(0, 0, 0, 0), control_height=True):
    return {"type": "VerticalLayoutGroup", "fields": {
        "padding": {"left": pad[0], "right": pad[1], "top": pad[2], "bottom": pad[3]},
        "spacing": spacing, "childControlWidth": True, "childControlHeight": control_height}}


def horizontal(spacing=0, pad=(0, 0, 0, 0)):
    return {"type": "HorizontalLayoutGroup", "fields": {
        "padding": {"left": pad[0], "right": pad[1], "top": pad[2], "bottom": pad[3]},
        "spacing": spacing, "childControlWidth": True, "childControlHeight": True}}


def obj(name, components, children=None, active=True):
    o = {"name": name, "components": components}
    if not active:
        o["active"] = False
    if children:
        o["children"] = children
    return o


def button(name, label, components_rect, listeners=None, color=BUTTON, label_size=16):
    b = {"type": "Button", "fields": {}}
    if listeners:
        b["fields"]["onClick"] = listeners
    return obj(name, [components_rect, image(color, "RoundedRect", 10, raycast=True), b],
               [obj("Label", [stretch(), text(label, label_size, TEXT, "MiddleCenter", bold=True)])])


def pulse():
    # A short swell on every change the agent writes.
    curve = {"keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 0.06}, {"time": 1, "value": 0}]}
    return {"type": "DrovaneTools.Effects.SizeAnimation", "fields": {
        "curve": {"x": curve, "y": curve, "z": curve}, "duration": 0.25, "loop": False, "mode": "ADD"}}


def agent_shell(name, agent_type, agent_fields, control_children, height=110, watch=True):
    """An agent card: the name label at the top, the watch button top right, the control below."""
    fields = {"self": "", "sizeAnim": "", "noon": "Name"}
    if watch:
        fields.update({"watchButton": "Watch", "watchButtonBack": "Watch", "watchButtonIcon": "Watch/Icon"})
    fields.update(agent_fields)
    children = [obj("Name", [top_strip(30, left=12, right=50, top=8), text("", 14, TEXT, "MiddleLeft", bold=True)])]
    if watch:
        children.append(obj("Watch", [rect((1, 1), (1, 1), (-26, -24), (36, 36)),
                                      image("#4CAF7A", "Ellipse", raycast=True), {"type": "Button"}],
                            [obj("Icon", [stretch(7, 7, 7, 7), image("#FFFFFF", sprite="ui/tessel/focus.png")])]))
    children.append(obj("Control", [stretch(12, 12, 12, 44)], control_children))
    return {"name": name, "components": [
        rect(size=(300, height)), image(CARD, "RoundedRect", 14), layout(height=height),
        {"type": agent_type, "fields": fields}, pulse()], "children": children}


def input_box(name, comp_rect, path, size=18):
    # Paths inside a template start at its root: `path` is this box's.
    return obj(name, [comp_rect, image(FIELD, "RoundedRect", 8, raycast=True),
                      {"type": "InputField", "fields": {"textComponent": path + "/Text"}}],
               [obj("Text", [stretch(8, 2, 8, 2), text("", size, TEXT, "MiddleLeft")])])


def field_agent():
    t = agent_shell("FieldAgent", "DrovaneTools.Tessel.InputFieldAgent", {"input": "Control/Input"},
                    [input_box("Input", rect((0, 0.5), (1, 0.5), (0, 0), (0, 40)), "Control/Input")])
    return t


def toggle_agent():
    switch = obj("Switch", [rect((0, 0.5), (0, 0.5), (45, 0), (90, 40)), image("#737685", "RoundedRect", 20, raycast=True),
                            {"type": "DrovaneTools.Tessel.NiceToggle",
                             "fields": {"track": "Control/Switch", "knob": "Control/Switch/Knob", "knobRect": "Control/Switch/Knob", "onColor": "#4CAF7A",
                                        "offColor": "#5A5E70"}}],
                 [obj("Knob", [rect(size=(34, 34)), image("#FFFFFF", "Ellipse")])])
    return agent_shell("ToggleAgent", "DrovaneTools.Tessel.ToggleAgent",
                       {"back": "", "niceToggle": "Control/Switch"}, [switch])


def drop_agent():
    drop = obj("Dropdown", [rect((0, 0.5), (1, 0.5), (0, 0), (0, 40)), image(FIELD, "RoundedRect", 8, raycast=True),
                            {"type": "Dropdown", "fields": {"captionText": "Control/Dropdown/Caption", "itemHeight": 34,
                                                            "fontSize": 17}}],
               [obj("Caption", [stretch(10, 2, 10, 2), text("", 18, TEXT, "MiddleLeft")]),
                obj("Arrow", [rect((1, 0.5), (1, 0.5), (-16, 0), (14, 14)), image(DIM, "Star")])])
    return agent_shell("DropAgent", "DrovaneTools.Tessel.DropAgent", {"dropdown": "Control/Dropdown"}, [drop])


def slider_agent():
    slider = obj("Slider", [rect((0, 0.5), (1, 0.5), (0, -2), (-24, 28)),
                            {"type": "Slider", "fields": {"fillRect": "Control/Slider/Fill Area/Fill",
                                                         "handleRect": "Control/Slider/Handle Area/Handle"}}],
                 [obj("Track", [stretch(0, 10, 0, 10), image(FIELD, "RoundedRect", 4, raycast=True)]),
                  obj("Fill Area", [stretch(0, 10, 0, 10)],
                      [obj("Fill", [stretch(), image("#4C8DF0", "RoundedRect", 4)])]),
                  obj("Handle Area", [stretch()],
                      [obj("Handle", [rect(size=(24, 0)), image("#FFFFFF", "Ellipse", raycast=True)])])])
    children = [
        obj("Current", [top_strip(24), text("", 18, TEXT, "MiddleCenter", bold=True)]),
        slider,
        obj("Min", [rect((0, 0), (0.5, 0), (0, 9), (0, 18)), text("", 13, DIM, "MiddleLeft")]),
        obj("Max", [rect((0.5, 0), (1, 0), (0, 9), (0, 18)), text("", 13, DIM, "MiddleRight")]),
    ]
    return agent_shell("SliderAgent", "DrovaneTools.Tessel.SliderAgent",
                       {"currentText": "Control/Current", "minText": "Control/Min", "maxText": "Control/Max",
                        "slider": "Control/Slider"}, children)


def counter_agent():
    children = [
        button("Backward", "-", rect((0, 0.5), (0, 0.5), (36, 0), (72, 42))),
        obj("Current", [stretch(80, 0, 80, 0), text("", 20, TEXT, "MiddleCenter", bold=True)]),
        button("Forward", "+", rect((1, 0.5), (1, 0.5), (-36, 0), (72, 42))),
    ]
    return agent_shell("CounterAgent", "DrovaneTools.Tessel.CounterAgent",
                       {"backwardButton": "Control/Backward", "forwardButton": "Control/Forward",
                        "backwardText": "Control/Backward/Label", "forwardText": "Control/Forward/Label",
                        "currentText": "Control/Current"}, children)


def vector_agent():
    def part(name, lo, hi):
        return obj(name, [rect((lo, 0), (hi, 1), (0, 0), (-6, 0)),
                          {"type": "DrovaneTools.Tessel.InputFieldAgent",
                           "fields": {"self": "Control/" + name, "noon": "Control/" + name + "/Name",
                                      "input": "Control/" + name + "/Input"}}],
                   [obj("Name", [rect((0, 0.5), (0, 0.5), (8, 0), (16, 24)), text("", 15, DIM, "MiddleCenter")]),
                    input_box("Input", stretch(18, 4, 0, 4), "Control/" + name + "/Input", 16)])
    children = [part("X", 0, 1 / 3), part("Y", 1 / 3, 2 / 3), part("Z", 2 / 3, 1)]
    return agent_shell("VectorAgent", "DrovaneTools.Tessel.VectorAgent",
                       {"inputs": ["Control/X", "Control/Y", "Control/Z"]}, children)


def method_agent():
    return {"name": "MethodAgent", "components": [
        rect(size=(300, 120)), image("#262B3B", "RoundedRect", 14),
        vertical(6, (12, 12, 10, 12)),
        {"type": "DrovaneTools.Tessel.MethodAgent", "fields": {
            "self": "", "sizeAnim": "", "noon": "Name", "descriptionText": "Description",
            "watchButton": "Watch", "watchButtonBack": "Watch", "watchButtonIcon": "Watch/Icon",
            "executeButton": "Execute"}}, pulse()],
        "children": [
            obj("Name", [rect(), layout(height=26), text("", 16, TEXT, "MiddleLeft", bold=True)]),
            obj("Description", [rect(), layout(height=18), text("", 12, "#808080", "MiddleLeft")]),
            obj("Watch", [rect((1, 1), (1, 1), (-26, -24), (36, 36)), layout(ignore=True),
                          image("#4CAF7A", "Ellipse", raycast=True), {"type": "Button"}],
                [obj("Icon", [stretch(7, 7, 7, 7), image("#FFFFFF", sprite="ui/tessel/focus.png")])]),
            obj("Execute", [rect(), layout(height=44), image("#4C8DF0", "RoundedRect", 10, raycast=True),
                            {"type": "Button"}],
                [obj("Label", [stretch(), text("Execute", 17, "#FFFFFF", "MiddleCenter", bold=True)])]),
        ]}


def minion_agent():
    def row(name, label):
        return obj(name, [rect(), layout(height=28)],
                   [obj("Label", [rect((0, 0), (0, 1), (0, 0), (70, 0), pivot=(0, 0.5)), text(label, 12, DIM, "MiddleLeft")]),
                    obj("Name", [stretch(72, 0, 0, 0), text("", 21, TEXT, "MiddleLeft", bold=True)])])
    return {"name": "Minion", "components": [
        rect(size=(500, 200)), image("#1F2331", "RoundedRect", 16),
        vertical(8, (12, 12, 10, 12)),
        {"type": "DrovaneTools.Tessel.Minion", "fields": {
            "self": "", "titleLabel": "ClassRow/Label", "title": "ClassRow/Name",
            "objectLabel": "ObjectRow/Label", "objectTitle": "ObjectRow/Name",
            "fieldHolder": "Fields", "fieldLayout": "Fields"}}],
        "children": [
            row("ClassRow", "Class"), row("ObjectRow", "Object"),
            obj("Fields", [rect(), {"type": "GridLayoutGroup", "fields": {"cellSize": [300, 150], "spacing": [8, 8]}}]),
        ]}


def log_agent():
    return {"name": "LogLine", "components": [
        rect(size=(500, 22)), vertical(0, (22, 4, 2, 2)),
        {"type": "DrovaneTools.Tessel.LogLine", "fields": {"text": "Text", "icon": "Icon"}}],
        "children": [
            obj("Icon", [rect((0, 1), (0, 1), (10, -11), (12, 12)), layout(ignore=True), image("#9AB8F0", "Ellipse")]),
            obj("Text", [rect(), text("", 15, TEXT, "UpperLeft", wrap=True)]),
        ]}


def scroll_page(name, holder, spacing, active):
    return obj(name, [stretch(0, 0, 0, 64), {"type": "RectMask2D"},
                      image("#00000000", raycast=True),
                      {"type": "ScrollRect", "fields": {"content": "Panel/Background/" + name + "/" + holder,
                                                        "vertical": True, "horizontal": False}}],
               [obj(holder, [top_strip(0), vertical(spacing, (10, 10, 10, 10)),
                             {"type": "ContentSizeFitter", "fields": {"verticalFit": "PreferredSize"}}])],
               active=active)


def gui():
    def call(method, args=None):
        c = {"target": "", "method": method, "component": "DrovaneTools.Tessel.TesselGUI"}
        if args is not None:
            c["args"] = args
        return [c]

    header_buttons = [
        ("AgentsButton", "Fields", call("OpenAgents"), 92),
        ("LogsButton", "Log", call("OpenLogs"), 70),
        ("Refresh", "Refresh", call("Refresh"), 92),
        ("ClearLogs", "Clear", call("ClearLogs"), 76),
        ("Smaller", "A-", call("Resize", [0.6]), 52),
        ("Larger", "A+", call("Resize", [0.9]), 52),
        ("Close", "X", call("Hide"), 52),
    ]
    header_children = []
    for name, label, listeners, width in header_buttons:
        b = button(name, label, rect(), listeners, color="#3A4160" if name != "Close" else "#B04848")
        b["components"].insert(1, layout(width=width))
        header_children.append(b)
    return {"name": "TesselGUI", "components": [
        {"type": "Canvas", "fields": {"sortingOrder": 30000}},
        {"type": "CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [540, 960],
                                            "matchWidthOrHeight": 0}},
        {"type": "DrovaneTools.Tessel.TesselGUI", "fields": {
            "toggleAgent": "tessel/ToggleAgent", "fieldAgent": "tessel/FieldAgent", "dropAgent": "tessel/DropAgent",
            "sliderAgent": "tessel/SliderAgent", "counterAgent": "tessel/CounterAgent",
            "minionAgent": "tessel/Minion", "vectorAgent": "tessel/VectorAgent", "methodAgent": "tessel/MethodAgent",
            "logAgent": "tessel/LogLine", "self": "Panel", "content": "Panel/Background/Agents/Content",
            "agentsPanel": "Panel/Background/Agents", "logsPanel": "Panel/Background/Logs",
            "logsHolder": "Panel/Background/Logs/Holder", "header": "Panel/Header",
            "background": "Panel/Background", "agentsButtonImage": "Panel/Header/AgentsButton",
            "logsButtonImage": "Panel/Header/LogsButton", "settings": "tessel/Settings"}}],
        "children": [
            obj("Panel", [stretch()], [
                obj("Background", [stretch(), image("#12141CCC", raycast=True)], [
                    scroll_page("Agents", "Content", 10, True),
                    scroll_page("Logs", "Holder", 2, False),
                ], active=False),
                obj("Header", [top_strip(56, 6, 6, 4), image("#1E2130F0", "RoundedRect", 12, raycast=True),
                               horizontal(6, (6, 6, 6, 6))], header_children, active=False),
            ]),
        ]}


def settings():
    return {"type": "DrovaneTools.Tessel.Settings", "fields": {
        "button": "#4C8DF0", "back": "#D05050", "forward": "#4CAF7A", "dark": "#3A4160",
        "basic": "fonts/DejaVuSans.ttf", "focus": "ui/tessel/focus.png", "close": "ui/tessel/close.png",
        "size": 0.6, "headerFontSize": 30, "parapgraphFontSize": 20}}


# --- icons -----------------------------------------------------------------------------------------

SS = 4


def draw(path, size, inside):
    """White shape on transparent, antialiased by supersampling; inside(x, y) in 0..1, y down."""
    px = []
    for y in range(size):
        for x in range(size):
            hits = 0
            for sy in range(SS):
                for sx in range(SS):
                    if inside((x + (sx + 0.5) / SS) / size, (y + (sy + 0.5) / SS) / size):
                        hits += 1
            px += [255, 255, 255, round(255 * hits / (SS * SS))]
    write_png(path, size, size, px)


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def eye(x, y):
    # An eye: an almond outline with a round pupil.
    cx, cy = x - 0.5, y - 0.5
    almond = (cx / 0.46) ** 2 + (cy / 0.27) ** 2
    ring = 0.78 < almond < 1.0
    return ring or math.hypot(cx, cy) < 0.13


def cross(x, y):
    return min(seg_dist(x, y, 0.2, 0.2, 0.8, 0.8), seg_dist(x, y, 0.8, 0.2, 0.2, 0.8)) < 0.08


def main():
    os.makedirs(TEMPLATES, exist_ok=True)
    os.makedirs(UI, exist_ok=True)
    os.makedirs(os.path.join(ROOT, "data", "tessel"), exist_ok=True)
    files = {
        "TesselGUI": gui(), "Minion": minion_agent(), "FieldAgent": field_agent(), "ToggleAgent": toggle_agent(),
        "DropAgent": drop_agent(), "SliderAgent": slider_agent(), "CounterAgent": counter_agent(),
        "VectorAgent": vector_agent(), "MethodAgent": method_agent(), "LogLine": log_agent(),
    }
    for name, data in files.items():
        with open(os.path.join(TEMPLATES, name + ".json"), "w") as f:
            json.dump(data, f, indent=2)
            f.write("\n")
    with open(os.path.join(ROOT, "data", "tessel", "Settings.json"), "w") as f:
        json.dump(settings(), f, indent=2)
        f.write("\n")
    draw(os.path.join(UI, "focus.png"), 48, eye)
    draw(os.path.join(UI, "close.png"), 48, cross)


if __name__ == "__main__":
    main()
