# Writes assets/templates/CharacterBar.json from the four family templates; run it again after they change:
#   python3 tools/charbar/gen_bar.py
import copy, json, sys
import os
T = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "templates") + "/"

def compact(o, lvl=0):
    one = json.dumps(o)
    if not isinstance(o, (dict, list)) or ((len(one) <= 80 and (isinstance(o, list) or lvl > 0)) and "children" not in one):
        return one
    pad = " " * (lvl + 1)
    if isinstance(o, dict):
        items = [pad + json.dumps(k) + ": " + compact(v, lvl + 1) for k, v in o.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * lvl + "}"
    items = [pad + compact(v, lvl + 1) for v in o]
    return "[\n" + ",\n".join(items) + "\n" + " " * lvl + "]"

MAIN = [570, 160]
OPEN_X = [480, 400, 320, 240]
PANEL_AT = [430, -65]
PANEL_SCALE = 0.86
# panel-local spots of the three icons: two side by side on top, one below
SPOTS = [(-75, 96), (75, 96), (0, -96)]

KINDS = [
    # template, icon prefix, panel, category button, sprite, popup method, holder scale, variant of icon 2
    ("Man", "male", "MenPanel", "MenButton", "charbar_men", "male_click", 0.68,
     {"shirt": "black_n_white_shirt", "normalShirts": "black_n_white_shirt",
      "holdingShirts": "black_n_white_shirt_holding", "myFoldingShirt": "black_n_white_shirt_folded"}),
    ("Woman", "female", "WomenPanel", "WomenButton", "charbar_women", "female_click", 0.68, {}),
    ("Boy", "boy", "BoysPanel", "BoysButton", "charbar_boys", "boy_click", 0.85,
     {"pant": "green_boy_pant", "normalPant": "green_boy_pant", "sittingPant": "green_boy_pant_sit",
      "myFoldingPant": "green_boy_pant_folded"}),
    ("Girl", "girl", "GirlsPanel", "GirlsButton", "charbar_girls", "girl_click", 0.85,
     {"frog": "pink_blue_frog", "normalFrog": "pink_blue_frog", "normalFrogHolding": "pink_blue_frog_holding",
      "sittingFrog": "pink_blue_frog_sit", "sittingFrogHolding": "pink_blue_frog_sit_holding",
      "myFoldingFrog": "pink_blue_frog_folded"}),
]

def walk(o, fn):
    fn(o)
    for c in o.get("children", []):
        walk(c, fn)

def renumber(o, base):
    # ids and refs of one icon moved into their own range
    if isinstance(o, dict):
        for k, v in list(o.items()):
            if k in ("id", "ref") and isinstance(v, int):
                o[k] = v + base
            else:
                renumber(v, base)
    elif isinstance(o, list):
        for v in o:
            renumber(v, base)

def comp(obj, type_):
    for c in obj.get("components", []):
        if c["type"] == type_:
            return c
    return None

def image_by_id(root, cid):
    found = []
    def f(o):
        for c in o.get("components", []):
            if c.get("id") == cid:
                found.append(c)
    walk(root, f)
    return found[0]

def icon(template, name, spot, k, variant):
    doc = json.load(open(T + template + ".json"))
    root = copy.deepcopy(doc["objects"][0])
    q = comp(root, "QuillbyCharacters")["fields"]
    # the eyelid blinks, and a copy restarts the blink of its `eyes`
    lid_id = q["eye"]["ref"]
    def lid(o):
        if o.get("id") == lid_id:
            img = comp(o, "Image")
            img["id"] = 90
    walk(root, lid)
    q["eyes"] = {"ref": 90}
    q["inPanel"] = True
    for slot in ("shirt", "pant", "frog"):
        if slot in variant:
            image_by_id(root, q[slot]["ref"])["fields"]["sprite"] = variant[slot]
    for f, v in variant.items():
        if f not in ("shirt", "pant", "frog"):
            q[f] = v
    comp(root, "Rigidbody2D")["fields"]["gravityScale"] = 0
    # an icon's garments are not remembered: their keys would be the placed family's
    def drop_saves(o):
        o["components"] = [c for c in o.get("components", []) if c["type"] != "SaveState_dress"]
        if not o["components"]:
            del o["components"]
    walk(root, drop_saves)
    root["components"].append({"type": "Dublicate_character"})
    root["name"] = name
    root["rect"]["anchoredPosition"] = [round(spot[0] / k, 2), round(spot[1] / k, 2)]
    return root

objects = []
bar_children = []
ids = {}
SOUNDS = ["angry", "wonder", "happy", "cry", "poker"]
for i, s in enumerate(SOUNDS):
    bar_children.append({"id": 60 + i, "name": s + "_s",
                         "components": [{"type": "AudioSource", "fields": {"clip": s, "playOnAwake": False}}]})
panels, buttons = [], []
for n, (tpl, prefix, panel, button, sprite, method, k, variant) in enumerate(KINDS):
    pid, hid, bid = 10 + 2 * n, 11 + 2 * n, 20 + n
    icons = []
    for j in range(3):
        ic = icon(tpl, "%s%d" % (prefix, j + 1), SPOTS[j], k, variant if j == 1 else {})
        renumber(ic, 1000 + 300 * n + 100 * j)
        icons.append(ic)
    panels.append({"id": pid, "name": panel, "tag": "CharacterPanel", "active": False,
                   "rect": {"anchoredPosition": PANEL_AT, "sizeDelta": [320, 420]},
                   "transform": {"scale": [PANEL_SCALE, PANEL_SCALE, 1]},
                   "components": [{"type": "Image", "fields": {"sprite": "charbar_panel"}},
                                  {"type": "BoxCollider2D", "fields": {"size": [320, 420], "isTrigger": True}}],
                   "children": [{"id": hid, "name": panel.replace("Panel", "Icons"),
                                 "rect": {"anchoredPosition": [0, 0], "sizeDelta": [round(320 / k, 2), round(420 / k, 2)]},
                                 "transform": {"scale": [k, k, 1]},
                                 "children": icons}]})
    buttons.append({"id": bid, "name": button,
                    "rect": {"anchoredPosition": MAIN, "sizeDelta": [80, 80]},
                    "transform": {"scale": [0, 0, 1]},
                    "components": [{"type": "Image", "fields": {"sprite": sprite}},
                                   {"type": "Button", "fields": {"onClick": [{"target": {"ref": 3}, "method": method}]}}]})
main = {"id": 30, "name": "CharacterButton",
        "rect": {"anchoredPosition": MAIN, "sizeDelta": [90, 90]},
        "components": [{"type": "Image", "fields": {"sprite": "charbar_button"}},
                       {"type": "Button", "fields": {"onClick": [{"target": {"ref": 2}, "method": "onclick"}]}}]}
slider = {"type": "slider_script", "id": 2, "fields": {
    **{"obj%d" % (i + 1): {"ref": 20 + i} for i in range(4)},
    **{"pos%d" % (i + 1): OPEN_X[i] for i in range(4)},
    "pos": MAIN[0],
    "main_btn": {"ref": 30},
    "array": [{"ref": 20 + i} for i in range(4)],
    **{"panel%d" % (i + 1): {"ref": 10 + 2 * i} for i in range(4)}}}
popup = {"type": "ChacterPopupController", "id": 3, "fields": {
    "male": {"ref": 10}, "female": {"ref": 12}, "boy": {"ref": 14}, "girl": {"ref": 16}}}
# panels under the buttons; the category buttons slide out from under the main button
root = {"id": 1, "name": "CharacterBar",
        "rect": {"anchoredPosition": [0, 0], "sizeDelta": [1280, 720]},
        "components": [slider, popup],
        "children": bar_children + panels + buttons[::-1] + [main]}
doc = {"comment": ("The character bar of a 1280x720 house canvas: the main button at the right edge slides the men, "
                   "women, boys and girls buttons out to its left, each opening a panel of three icons above the item "
                   "bar; tapping an icon makes a copy the finger carries into the place. Also the sound objects of "
                   "the expressions. The icons are the family dolls written out, since an included template keeps "
                   "its fields: here they stand still in the panel, their eyelid is their eyes so a copy blinks, "
                   "and their garments keep no memory (it would be stored under the placed family's keys)."),
       "objects": [root]}
text = compact(doc) + "\n"
json.loads(text)
open(T + "CharacterBar.json", "w").write(text)
print(len(text.splitlines()), "lines")
