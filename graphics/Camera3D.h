// A small 3-D projection: points on a sphere, viewed by a camera that
// circles the origin at a distance.
#pragma once

#include <cstdint>

// One point: its position, where it lands on the screen and its depth.
struct CameraPoint {
    int32_t x;
    int32_t y;
    int32_t z;
    int32_t screenX;
    int32_t screenY;
    double depth;
};

// Three angles; AddAngles writes the second and third.
struct CameraAngles {
    double angle0;
    double angle1;
    double angle2;
};

class C3DCamera {
public:
    C3DCamera() = default;
    ~C3DCamera() = default;

    // x = r sin a1 cos a2, y = r sin a2, z = r cos a1 cos a2 (radians).
    void SphereToPoint(double radius, double ignored, double a1, double a2, CameraPoint* out) const;
    // out->angle1 = a1 + b1, out->angle2 = a2 + b2.
    void AddAngles(CameraAngles* out, double ignored1, double ignored2, double a1, double a2, double b1,
                   double b2) const;
    // Builds the rotation rows of the view and projects the point.
    void ProjectPoint(double distance, double ignored, double angle1, double angle2, CameraPoint* point) const;
    // Projects the point through the given rotation rows from a camera at
    // the distance along the view angles.
    void ProjectRotated(const double rows[3][3], double distance, double ignored, double angle1, double angle2,
                        CameraPoint* point) const;
};
