#!/usr/bin/env python3
"""Turns tests/fixtures/spine/spineboy-ess.json (its legs and arms are named below) into a
mesh-and-IK export for `skeleton-pose --bench ... walk ...`: every region
becomes a 5 x 5 grid mesh weighted half to its slot's bone and half to that bone's parent, the
first few get deform keys, and both legs get two-bone IK with stretch and softness towards
targets that the walk moves, the arms one-bone IK. Usage: mesh_ik_bench.py IN.json OUT.json"""
import json, sys

source = json.load(open(sys.argv[1]))
bones = {b["name"]: i for i, b in enumerate(source["bones"])}
parent = {b["name"]: b.get("parent") for b in source["bones"]}
slots = {s["name"]: s["bone"] for s in source["slots"]}

source["bones"] += [{"name": "front-target", "parent": "root", "x": 40, "y": 20},
                    {"name": "rear-target", "parent": "root", "x": -60, "y": 20},
                    {"name": "aim", "parent": "root", "x": 300, "y": 300}]
source["ik"] = [
    {"name": "front-leg", "order": 0, "bones": ["front-thigh", "front-shin"], "target": "front-target",
     "stretch": True, "softness": 10},
    {"name": "rear-leg", "order": 1, "bones": ["rear-thigh", "rear-shin"], "target": "rear-target",
     "bendPositive": False, "softness": 10},
    {"name": "front-arm", "order": 2, "bones": ["front-bracer"], "target": "aim"},
    {"name": "rear-arm", "order": 3, "bones": ["rear-bracer"], "target": "aim", "compress": True}]

def grid_mesh(region, slot_bone):
    w, h = region.get("width", 32), region.get("height", 32)
    cx, cy = region.get("x", 0), region.get("y", 0)
    owner = bones[slot_bone]
    other = bones[parent[slot_bone]] if parent[slot_bone] else owner
    n = 5
    uvs, vertices, triangles = [], [], []
    for j in range(n):
        for i in range(n):
            u, v = i / (n - 1), j / (n - 1)
            x, y = cx + (u - 0.5) * w, cy + (0.5 - v) * h
            uvs += [u, v]
            vertices += [2, owner, x, y, 0.5, other, x, y, 0.5]
    for j in range(n - 1):
        for i in range(n - 1):
            a = j * n + i
            triangles += [a, a + 1, a + n + 1, a + n + 1, a + n, a]
    return {"type": "mesh", "path": region.get("path", region.get("name")), "width": w, "height": h,
            "uvs": uvs, "triangles": triangles, "vertices": vertices, "hull": 16}

deforms = {}
for skin in source["skins"]:
    for slot, attachments in skin["attachments"].items():
        for key, attachment in list(attachments.items()):
            if attachment.get("type", "region") != "region":
                continue
            attachment.setdefault("path", attachment.get("name", key))
            attachments[key] = grid_mesh(attachment, slots[slot])
            if len(deforms) < 4:
                deforms.setdefault(slot, {})[key] = [
                    {"time": 0}, {"time": 0.4, "vertices": [3, -2] * 50}, {"time": 0.8}]

walk = source["animations"]["walk"]
walk["deform"] = {"default": deforms}
walk["bones"]["front-target"] = {"translate": [{"time": 0, "x": -20}, {"time": 0.5, "x": 30, "y": 15}, {"time": 1}]}
walk["bones"]["rear-target"] = {"translate": [{"time": 0, "x": 30, "y": 15}, {"time": 0.5, "x": -20}, {"time": 1}]}
json.dump(source, open(sys.argv[2], "w"))
