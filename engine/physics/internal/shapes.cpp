/*
 * Tests world-space shapes for overlap and casts rays at them. There are two kinds, a core segment
 * with a radius and a turned box; a ball is a segment of zero length, so three pair tests cover
 * every combination. A penetration normal is the direction in which the first shape must move to
 * leave the second, and Overlap turns it round when it swaps its arguments. Raycast expects a unit
 * direction, because the ball test leaves the direction's squared length out of its quadratic.
 */
#include "engine/physics/internal/shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::internal {
namespace {

constexpr float kEpsilon = 1e-6f;

Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// Closest points of segments p1-q1 and p2-q2 (Ericson, Real-Time Collision Detection, 5.1.9).
void ClosestSegmentSegment(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2, Vector3& c1, Vector3& c2) {
    const Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = Vector3::Dot(d1, d1), e = Vector3::Dot(d2, d2), f = Vector3::Dot(d2, r);
    float s = 0.0f, t = 0.0f;
    // Both segments are points, as for two balls; the divisions below would have nothing to divide
    // by.
    if (a <= kEpsilon && e <= kEpsilon) {
        c1 = p1;
        c2 = p2;
        return;
    }
    if (a <= kEpsilon) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = Vector3::Dot(d1, r);
        if (e <= kEpsilon) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = Vector3::Dot(d1, d2);
            const float denom = a * e - b * b;
            // A zero denominator means parallel segments, where many pairs are equally close; s =
            // 0 picks one and t follows from it.
            s = denom != 0.0f ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // Clamping t moves the second point to an end, so s must be found again for that end.
            // For (0,0,0)-(2,0,0) and (3,1,0)-(3,4,0), t comes out as -1/3 and becomes 0, s is 6/4
            // clamped to 1, and the closest points are (2,0,0) and (3,1,0).
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

Vector3 ToLocal(const WorldShape& box, Vector3 p) {
    // The axes are perpendicular unit vectors, so three dot products undo the box's rotation.
    const Vector3 d = p - box.center;
    return {Vector3::Dot(d, box.axis[0]), Vector3::Dot(d, box.axis[1]), Vector3::Dot(d, box.axis[2])};
}

Vector3 ToWorldDirection(const WorldShape& box, Vector3 v) {
    return box.axis[0] * v.x + box.axis[1] * v.y + box.axis[2] * v.z;
}

// A point inside comes back unchanged, so a distance of zero to the result means inside or on the
// surface.
Vector3 ClampToBox(Vector3 p, Vector3 half) {
    return {std::clamp(p.x, -half.x, half.x), std::clamp(p.y, -half.y, half.y),
            std::clamp(p.z, -half.z, half.z)};
}

bool RoundRound(const WorldShape& a, const WorldShape& b, Penetration* out) {
    Vector3 ca, cb;
    ClosestSegmentSegment(a.a, a.b, b.a, b.b, ca, cb);
    const Vector3 d = ca - cb;
    const float r = a.radius + b.radius;
    const float sq = d.sqrMagnitude();
    // Exact touching counts as overlap. Comparing squares saves the root when the shapes are
    // apart.
    if (sq > r * r) return false;
    if (out) {
        const float len = std::sqrt(sq);
        // Crossing core segments give no direction to push in, so up stands in and the normal
        // keeps unit length.
        out->normal = len > kEpsilon ? d / len : Vector3::up;
        out->depth = r - len;
    }
    return true;
}

// A round shape against a box, in the box's frame. When the core segment stays outside the box the
// answer is exact; when it reaches inside, the shortest push along one of the box's axes is used.
bool RoundBox(const WorldShape& round, const WorldShape& box, Penetration* out) {
    const Vector3 pa = ToLocal(box, round.a), pb = ToLocal(box, round.b);
    auto distanceSq = [&](float t) {
        const Vector3 p = Vector3::LerpUnclamped(pa, pb, t);
        return (p - ClampToBox(p, box.half)).sqrMagnitude();
    };
    // The distance from a segment to a convex set is convex along the segment: golden-section search.
    float lo = 0.0f, hi = 1.0f, best = 0.0f;
    // A ball has no segment to search, and best stays 0.
    if ((pb - pa).sqrMagnitude() > kEpsilon * kEpsilon) {
        constexpr float kInvPhi = 0.618034f;
        float x1 = hi - kInvPhi * (hi - lo), x2 = lo + kInvPhi * (hi - lo);
        float f1 = distanceSq(x1), f2 = distanceSq(x2);
        // Each round keeps 0.618 of the interval and reuses one of its two samples, so it needs
        // one new distance. About 29 rounds reach 1e-6; the count is a bound in case rounding
        // stops progress.
        for (int i = 0; i < 40 && hi - lo > 1e-6f; ++i) {
            if (f1 < f2) {
                hi = x2;
                x2 = x1;
                f2 = f1;
                x1 = hi - kInvPhi * (hi - lo);
                f1 = distanceSq(x1);
            } else {
                lo = x1;
                x1 = x2;
                f1 = f2;
                x2 = lo + kInvPhi * (hi - lo);
                f2 = distanceSq(x2);
            }
        }
        best = (lo + hi) * 0.5f;
        // The search only closes in on the ends without sampling them, so they are tried
        // separately.
        for (float end : {0.0f, 1.0f})
            if (distanceSq(end) < distanceSq(best)) best = end;
    }
    const Vector3 p = Vector3::LerpUnclamped(pa, pb, best);
    const Vector3 q = ClampToBox(p, box.half);
    const float sq = (p - q).sqrMagnitude();
    if (sq > round.radius * round.radius) return false;
    if (!out) return true;
    if (sq > kEpsilon * kEpsilon) {
        const float len = std::sqrt(sq);
        out->normal = ToWorldDirection(box, (p - q) / len);
        out->depth = round.radius - len;
        return true;
    }
    // The core touches or enters the box, so there is no gap to take a direction from. Each face
    // is tried by the distance needed to bring the whole segment and its radius past it: with half
    // size 1, a ball of radius 0.5 at 0.8 needs 0.7 along + and 2.3 along -, so + wins.
    float bestDepth = std::numeric_limits<float>::infinity();
    Vector3 bestNormal = Vector3::up;
    for (int i = 0; i < 3; ++i) {
        const float smin = std::min(pa[i], pb[i]), smax = std::max(pa[i], pb[i]);
        const float up = box.half[i] - smin + round.radius;    // move along +axis
        const float down = smax + box.half[i] + round.radius;  // move along -axis
        if (up < bestDepth) {
            bestDepth = up;
            bestNormal = box.axis[i];
        }
        if (down < bestDepth) {
            bestDepth = down;
            bestNormal = -box.axis[i];
        }
    }
    out->normal = bestNormal;
    out->depth = bestDepth;
    return true;
}

// Half the length of the box's shadow on the axis, which must be a unit vector for the result to
// be a length.
float ProjectedRadius(const WorldShape& box, Vector3 axis) {
    return std::fabs(Vector3::Dot(box.axis[0], axis)) * box.half.x +
           std::fabs(Vector3::Dot(box.axis[1], axis)) * box.half.y +
           std::fabs(Vector3::Dot(box.axis[2], axis)) * box.half.z;
}

// Separating axes of two boxes: their faces and the cross products of their edges.
bool BoxBox(const WorldShape& a, const WorldShape& b, Penetration* out) {
    const Vector3 t = b.center - a.center;
    float bestDepth = std::numeric_limits<float>::infinity();
    Vector3 bestAxis = Vector3::up;
    // Returns false when the axis separates the boxes, which settles the whole test. Otherwise it
    // remembers the axis with the least overlap as the shortest way out.
    auto test = [&](Vector3 axis) {
        const float len = axis.magnitude();
        if (len < 1e-5f) return true;  // parallel edges: covered by the face axes
        axis = axis / len;
        const float distance = Vector3::Dot(t, axis);
        // Two boxes of half size 1 with centers 1.5 apart along x overlap by 1 + 1 - 1.5 = 0.5.
        const float overlap = ProjectedRadius(a, axis) + ProjectedRadius(b, axis) - std::fabs(distance);
        if (overlap < 0.0f) return false;
        if (overlap < bestDepth) {
            bestDepth = overlap;
            // The sign is chosen to push a away from b.
            bestAxis = distance > 0.0f ? -axis : axis;
        }
        return true;
    };
    for (int i = 0; i < 3; ++i)
        if (!test(a.axis[i]) || !test(b.axis[i])) return false;
    // Two turned boxes can be apart edge to edge with no face axis showing it. Coming second, an
    // edge axis replaces a face axis only if its overlap is strictly smaller.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (!test(Vector3::Cross(a.axis[i], b.axis[j]))) return false;
    if (out) {
        out->normal = bestAxis;
        out->depth = bestDepth;
    }
    return true;
}

// Entry distance of a ray into a ball; false when it misses or starts inside.
bool RayBall(Vector3 center, float radius, Vector3 o, Vector3 d, float& t) {
    const Vector3 m = o - center;
    const float c = Vector3::Dot(m, m) - radius * radius;
    if (c < 0.0f) return false;
    const float b = Vector3::Dot(m, d);
    const float disc = b * b - c;
    // A positive b means the ray points away from the center, and a negative discriminant that its
    // line misses the ball.
    if (b > 0.0f || disc < 0.0f) return false;
    // The smaller root is the entry: from x = -5 along +x at a ball of radius 1 at the origin, b =
    // -5 and c = 24, so t = 5 - 1 = 4.
    t = -b - std::sqrt(disc);
    return true;
}

}  // namespace

WorldShape WorldShape::Ball(Vector3 c, float r) {
    return Capsule(c, c, r);
}

WorldShape WorldShape::Capsule(Vector3 a, Vector3 b, float r) {
    WorldShape s;
    s.kind = Kind::Round;
    s.a = a;
    s.b = b;
    s.radius = std::fabs(r);
    s.center = (a + b) * 0.5f;
    const Vector3 extent(s.radius, s.radius, s.radius);
    s.bounds = {Vector3::Min(a, b) - extent, Vector3::Max(a, b) + extent};
    return s;
}

WorldShape WorldShape::Box(Vector3 c, Vector3 half, Quaternion rotation) {
    WorldShape s;
    s.kind = Kind::Box;
    s.center = c;
    s.half = Abs(half);
    s.axis[0] = rotation * Vector3::right;
    s.axis[1] = rotation * Vector3::up;
    s.axis[2] = rotation * Vector3::forward;
    // Each axis adds its reach along each world direction, giving the tightest upright box around
    // the turned one. A unit square turned 45 degrees gets a half extent of about 0.707 each way.
    const Vector3 extent = Abs(s.axis[0]) * s.half.x + Abs(s.axis[1]) * s.half.y + Abs(s.axis[2]) * s.half.z;
    s.bounds = {c - extent, c + extent};
    return s;
}

void WorldShape::Translate(Vector3 delta) {
    // Moves the fields of both kinds, so no branch on the kind is needed; half, axis and radius
    // don't depend on position.
    a += delta;
    b += delta;
    center += delta;
    bounds.min += delta;
    bounds.max += delta;
}

bool Overlap(const WorldShape& a, const WorldShape& b, Penetration* out) {
    using K = WorldShape::Kind;
    if (a.kind == K::Round && b.kind == K::Round) return RoundRound(a, b, out);
    if (a.kind == K::Round && b.kind == K::Box) return RoundBox(a, b, out);
    if (a.kind == K::Box && b.kind == K::Box) return BoxBox(a, b, out);
    // Box against round: solve it the other way round and turn the push around.
    if (!RoundBox(b, a, out)) return false;
    if (out) out->normal = -out->normal;
    return true;
}

bool Raycast(const WorldShape& s, Vector3 o, Vector3 d, float maxDistance, float& distance, Vector3& normal) {
    if (s.kind == WorldShape::Kind::Box) {
        const Vector3 lo = ToLocal(s, o);
        const Vector3 ld(Vector3::Dot(d, s.axis[0]), Vector3::Dot(d, s.axis[1]), Vector3::Dot(d, s.axis[2]));
        // A start inside the box or on its surface is no hit.
        if (std::fabs(lo.x) <= s.half.x && std::fabs(lo.y) <= s.half.y && std::fabs(lo.z) <= s.half.z)
            return false;
        // The ray is cut down to the stretch inside all three pairs of faces; starting from 0 and
        // maxDistance keeps hits behind the start or too far away out.
        float tmin = 0.0f, tmax = maxDistance;
        int axis = -1;
        float sign = 1.0f;
        for (int i = 0; i < 3; ++i) {
            // The ray runs parallel to this pair of faces: it is between them all along or never,
            // and dividing by ld[i] would be meaningless.
            if (std::fabs(ld[i]) < kEpsilon) {
                if (std::fabs(lo[i]) > s.half[i]) return false;
                continue;
            }
            // With half size 1, a ray from -4 along + gives t1 = 3 and t2 = 5 and enters through
            // the - face.
            float t1 = (-s.half[i] - lo[i]) / ld[i], t2 = (s.half[i] - lo[i]) / ld[i];
            float entrySign = -1.0f;  // entering through the -axis face
            if (t1 > t2) {
                std::swap(t1, t2);
                entrySign = 1.0f;
            }
            // The last pair of faces to be entered is where the ray meets the box, so its axis
            // gives the normal.
            if (t1 > tmin) {
                tmin = t1;
                axis = i;
                sign = entrySign;
            }
            tmax = std::min(tmax, t2);
            if (tmin > tmax) return false;
        }
        if (axis < 0) return false;
        distance = tmin;
        normal = s.axis[axis] * sign;
        return true;
    }
    // Round: outside the core segment by more than the radius at the start.
    Vector3 c1, c2;
    // Passing the start as a segment of zero length makes c2 the core point nearest to it.
    ClosestSegmentSegment(o, o, s.a, s.b, c1, c2);
    if ((o - c2).sqrMagnitude() < s.radius * s.radius) return false;
    float best = std::numeric_limits<float>::infinity();
    float t = 0.0f;
    // The surface is two balls joined by a cylinder side. Each part is cast at in turn and the
    // nearest entry wins.
    for (Vector3 end : {s.a, s.b})
        if (RayBall(end, s.radius, o, d, t) && t < best) {
            best = t;
            normal = (o + d * t - end).normalized();
        }
    const Vector3 axisVec = s.b - s.a;
    const float len = axisVec.magnitude();
    if (len > kEpsilon) {
        const Vector3 u = axisVec / len;
        const Vector3 m = o - s.a;
        // Taking out the part along the axis leaves a ray against a circle. dp is no longer a unit
        // vector, so this quadratic keeps its a term.
        const Vector3 dp = d - u * Vector3::Dot(d, u), mp = m - u * Vector3::Dot(m, u);
        const float a = Vector3::Dot(dp, dp), b = Vector3::Dot(mp, dp),
                    c = Vector3::Dot(mp, mp) - s.radius * s.radius;
        const float disc = b * b - a * c;
        // With a near zero the ray runs along the axis and can only enter through the end balls.
        if (a > kEpsilon && disc >= 0.0f) {
            t = (-b - std::sqrt(disc)) / a;
            const float along = Vector3::Dot(m + d * t, u);
            // The cylinder is endless in the equation; a hit counts only between the two ends.
            if (t >= 0.0f && along >= 0.0f && along <= len && t < best) {
                best = t;
                normal = (o + d * t - (s.a + u * along)) / s.radius;
            }
        }
    }
    // On this return normal may already have been written while distance has not, so callers must
    // use them only after true.
    if (best > maxDistance) return false;
    distance = best;
    return true;
}

}  // namespace engine::internal
