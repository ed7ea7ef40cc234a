/*
 * Places points on a sphere and projects them in perspective for a camera facing the origin.
 * ProjectPoint builds the view axes from two angles and passes them to ProjectRotated, which reads
 * the point's x, y and z and fills in its screen position and depth. The methods keep no state,
 * and angles are in radians.
 */
#include "graphics/Camera3D.h"

#include <cmath>

namespace {

// Double to int the way the projection needs it: toward zero, with values
// that do not fit (a point at the camera, a distance of 0) held at 0.
int32_t ToInt(double v)
{
    // The lower bound is one below the int32 minimum because the cast truncates: -2147483648.5
    // still fits.
    if (!std::isfinite(v) || v >= 2147483648.0 || v <= -2147483649.0) {
        return 0;
    }
    return static_cast<int32_t>(v);
}

}  // namespace

void C3DCamera::SphereToPoint(double radius, double /*ignored*/, double a1, double a2, CameraPoint* out) const
{
    out->x = ToInt(radius * std::sin(a1) * std::cos(a2));
    out->y = ToInt(radius * std::sin(a2));
    out->z = ToInt(radius * std::cos(a1) * std::cos(a2));
}

void C3DCamera::AddAngles(CameraAngles* out, double /*ignored1*/, double /*ignored2*/, double a1, double a2,
                          double b1, double b2) const
{
    out->angle1 = a1 + b1;
    out->angle2 = a2 + b2;
}

void C3DCamera::ProjectPoint(double distance, double ignored, double angle1, double angle2,
                             CameraPoint* point) const
{
    const double a = -angle1;
    const double b = angle2;
    // Rows are screen x, screen y and the unit direction from origin to camera.
    const double rows[3][3] = {
        {std::cos(a), 0.0, std::sin(a)},
        {-std::sin(a) * std::sin(b), -std::cos(b), std::cos(a) * std::sin(b)},
        {-std::sin(a) * std::cos(b), std::sin(b), std::cos(a) * std::cos(b)},
    };
    ProjectRotated(rows, distance, ignored, angle1, angle2, point);
}

void C3DCamera::ProjectRotated(const double rows[3][3], double distance, double /*ignored*/, double angle1,
                               double angle2, CameraPoint* point) const
{
    const double camX = ToInt(distance * std::sin(angle1) * std::cos(angle2));
    const double camY = ToInt(distance * std::sin(angle2));
    const double camZ = ToInt(distance * std::cos(angle2) * std::cos(angle1));
    const double rx = point->x - camX;
    const double ry = point->y - camY;
    const double rz = point->z - camZ;
    // Negative in front of the camera, hence the flipped depth. With both angles 0, distance 100
    // and point (10, 10, 0), m is -1, depth 1 and the screen position (-10, 10).
    const double m = (rx * rows[2][0] + ry * rows[2][1] + rz * rows[2][2]) / distance;
    point->depth = -m;
    point->screenX = ToInt((rx * rows[0][0] + ry * rows[0][1] + rz * rows[0][2]) / m);
    point->screenY = ToInt((rx * rows[1][0] + ry * rows[1][1] + rz * rows[1][2]) / m);
}
