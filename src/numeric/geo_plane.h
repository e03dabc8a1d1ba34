// Plane geometry of path diagrams: cubic curves between two end points
// (their control points kept through moves, and stored as angles and
// ratios), where lines and rays from a node's centre meet its box or
// inscribed ellipse, and how far along a segment a point lies. Angles are
// radians as atan2 measures them, except where a name says degrees. Output
// pointers may be null, except those of geo_ctrl_transform and
// geo_seg_pick. The graph engine keeps curves through moves with it, and
// the matrix language reaches the outline functions through its _geo_*()
// built-ins.
#pragma once

double geo_rel_angle(double ux, double uy, double vx, double vy);
void geo_ctrl_transform(double p0x, double p0y, double c1x, double c1y, double c2x, double c2y, double p3x,
                        double p3y, double q0x, double q0y, double q3x, double q3y, double* n1x, double* n1y,
                        double* n2x, double* n2y);
void geo_ctrl_angles(double p0x, double p0y, double c1x, double c1y, double c2x, double c2y, double p3x,
                     double p3y, double* a1, double* r1, double* a2, double* r2);
void geo_ctrl_from_angles(double p0x, double p0y, double p3x, double p3y, double a1, double r1, double a2, double r2,
                          double* c1x, double* c1y, double* c2x, double* c2y);
// Angles in degrees.
void geo_ctrl_from_proj(double p0x, double p0y, double p3x, double p3y, double p1, double a1, double p2, double a2,
                        double* c1x, double* c1y, double* c2x, double* c2y);
void geo_line_intersect(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                        double* x, double* y, double* angle);
void geo_box_edge_point(double b1x, double b1y, double b2x, double b2y, double px, double py, double* x, double* y,
                        double* phi);
void geo_ellipse_edge_point(double b1x, double b1y, double b2x, double b2y, double px, double py, double* x,
                            double* y, double* phi);
int geo_seg_pick(double sx, double sy, double tx, double ty, double px, double py, double qx, double qy, int* which);
int geo_ellipse_seg_intersect(double b1x, double b1y, double b2x, double b2y, double sx, double sy, double tx,
                              double ty, double* x1, double* y1, double* x2, double* y2);
double geo_seg_param(double px, double py, double ax, double ay, double bx, double by);
void geo_lines_cross_param(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy,
                           double* x, double* y, double* t);
