// Small pictures for tests: filled boxes and rings with known edges.
#pragma once
#include <memory>

#include "platform/geom/shape.h"

namespace ls {

// A filled rectangle.
inline GraphicPtr box(float x, float y, float w, float h, uint32_t rgb = 0x808080) {
    auto g = std::make_shared<Graphic>();
    Shape s;
    s.path.rect(x, y, w, h);
    s.fill = Paint::solid(Color::rgb(rgb));
    g->shapes.push_back(std::move(s));
    return g;
}

// A ring round the origin: radius r with a hole of radius inner (even-odd).
inline GraphicPtr ring(float r, float inner) {
    auto g = std::make_shared<Graphic>();
    Shape s;
    s.path.ellipse(0, 0, r, r).ellipse(0, 0, inner, inner);
    s.rule = FillRule::EvenOdd;
    s.fill = Paint::solid(Color::rgb(0x00ff00));
    g->shapes.push_back(std::move(s));
    return g;
}

}  // namespace ls
