#include "content/jigsaw/PieceGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace content {

namespace {

using Side = PieceGeometry::Side;

// Centres the game places the pieces on, in board coordinates with y down.
constexpr std::array<Point, 9> kTargets = {{{128, 104},
                                            {273, 128.5},
                                            {418, 104},
                                            {104, 273},
                                            {273, 273},
                                            {442.5, 273},
                                            {128, 442},
                                            {273, 418},
                                            {418, 442}}};

// Top, right, bottom, left of each piece. Neighbours always pair a tab with a blank; the pattern
// is the one that puts each shape's centre on its target.
constexpr std::array<std::array<Side, 4>, 9> kSides = {{
    {Side::Flat, Side::Tab, Side::Blank, Side::Flat},
    {Side::Flat, Side::Blank, Side::Tab, Side::Blank},
    {Side::Flat, Side::Flat, Side::Blank, Side::Tab},
    {Side::Tab, Side::Blank, Side::Tab, Side::Flat},
    {Side::Blank, Side::Tab, Side::Blank, Side::Tab},
    {Side::Tab, Side::Flat, Side::Tab, Side::Blank},
    {Side::Blank, Side::Tab, Side::Flat, Side::Flat},
    {Side::Tab, Side::Blank, Side::Flat, Side::Blank},
    {Side::Blank, Side::Flat, Side::Flat, Side::Tab},
}};

struct Cubic {
    Point c1, c2, end;
};

// Left half of the knob along an edge of one cell, (along, outward) in pixels; the right half is
// its mirror image, so a tab and the matching blank trace the very same curve.
constexpr double kMid = PieceGeometry::kCell / 2;
constexpr std::array<Cubic, 3> kKnobHalf = {{
    {{kMid - 14, 0}, {kMid - 11, 4}, {kMid - 12, 10}},
    {{kMid - 13, 16}, {kMid - 23, 22}, {kMid - 23, 30}},
    {{kMid - 23, 41}, {kMid - 12.5, PieceGeometry::kTab}, {kMid, PieceGeometry::kTab}},
}};
constexpr int kSamplesPerCubic = 24;

Point bezier(Point p0, Point p1, Point p2, Point p3, double t) {
    const double u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y};
}

// The knob profile from one cell corner to the next, as (along, outward) points.
std::vector<Point> knobProfile() {
    std::vector<Point> half;
    Point start{kMid - 22, 0};
    half.push_back({0, 0});
    half.push_back(start);
    for (const Cubic& c : kKnobHalf) {
        for (int i = 1; i <= kSamplesPerCubic; ++i)
            half.push_back(bezier(start, c.c1, c.c2, c.end, double(i) / kSamplesPerCubic));
        start = c.end;
    }
    std::vector<Point> full = half;
    for (int i = static_cast<int>(half.size()) - 2; i >= 0; --i)
        full.push_back({PieceGeometry::kCell - half[i].x, half[i].y});
    return full;
}

Point cellCorner(int row, int column) {
    return {PieceGeometry::kGridOrigin + column * PieceGeometry::kCell,
            PieceGeometry::kGridOrigin + row * PieceGeometry::kCell};
}

void checkPiece(int piece) {
    if (piece < 1 || piece > 9) throw std::out_of_range("jigsaw piece number");
}

}  // namespace

Point PieceGeometry::target(int piece) {
    checkPiece(piece);
    return kTargets[piece - 1];
}

std::vector<PieceGeometry::Side> PieceGeometry::sides(int piece) {
    checkPiece(piece);
    const auto& s = kSides[piece - 1];
    return {s.begin(), s.end()};
}

void PieceGeometry::appendEdge(std::vector<Point>& path, Point from, Point to, Side side) {
    const double length = std::hypot(to.x - from.x, to.y - from.y);
    const Point along{(to.x - from.x) / length, (to.y - from.y) / length};
    const Point outward{along.y, -along.x};  // clockwise in y-down coordinates
    const double sign = side == Side::Tab ? 1.0 : -1.0;
    if (side == Side::Flat) {
        path.push_back(from);
        return;
    }
    static const std::vector<Point> profile = knobProfile();
    // The last profile point is the next corner, which the next edge adds.
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        const Point& p = profile[i];
        path.push_back({from.x + along.x * p.x + outward.x * p.y * sign,
                        from.y + along.y * p.x + outward.y * p.y * sign});
    }
}

std::vector<Point> PieceGeometry::outline(int piece) {
    const auto s = sides(piece);
    const int row = (piece - 1) / 3, column = (piece - 1) % 3;
    const Point topLeft = cellCorner(row, column), topRight = cellCorner(row, column + 1);
    const Point bottomRight = cellCorner(row + 1, column + 1);
    const Point bottomLeft = cellCorner(row + 1, column);
    std::vector<Point> path;
    appendEdge(path, topLeft, topRight, s[0]);
    appendEdge(path, topRight, bottomRight, s[1]);
    appendEdge(path, bottomRight, bottomLeft, s[2]);
    appendEdge(path, bottomLeft, topLeft, s[3]);
    return path;
}

PieceGeometry::Rect PieceGeometry::frame(int piece) {
    const Point centre = target(piece);
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (const Point& p : outline(piece)) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    // Symmetric about the target, with a width whose half puts the frame on whole pixels.
    auto span = [](double c, double lo, double hi) {
        const double half = std::max(c - (lo - kMargin), (hi + kMargin) - c);
        int size = static_cast<int>(std::ceil(2 * half));
        if ((size - static_cast<int>(std::lround(2 * c))) % 2 != 0) ++size;
        return size;
    };
    Rect r;
    r.width = span(centre.x, minX, maxX);
    r.height = span(centre.y, minY, maxY);
    r.x = static_cast<int>(std::lround(centre.x - r.width / 2.0));
    r.y = static_cast<int>(std::lround(centre.y - r.height / 2.0));
    return r;
}

std::vector<std::vector<Point>> PieceGeometry::cutLines() {
    std::vector<std::vector<Point>> lines;
    auto edgeLine = [&](Point from, Point to, Side side) {
        std::vector<Point> line;
        appendEdge(line, from, to, side);
        line.push_back(to);
        lines.push_back(line);
    };
    for (int piece = 1; piece <= 9; ++piece) {
        const int row = (piece - 1) / 3, column = (piece - 1) % 3;
        const auto s = sides(piece);
        if (column < 2)
            edgeLine(cellCorner(row, column + 1), cellCorner(row + 1, column + 1), s[1]);
        if (row < 2) edgeLine(cellCorner(row + 1, column + 1), cellCorner(row + 1, column), s[2]);
    }
    return lines;
}

}  // namespace content
