#pragma once
// CGCurve: the curve generator (gp slot 12). Splines are evaluated span by span from four nodes
// with B-spline or Catmull-Rom weights; circles and arcs step a rotation recurrence. The node
// state belongs to the request in progress.

#include "fwkc/sdk/IGCurve.h"

class CGCurve : public IGCurve {
public:
    // Clears gp slot 12 when it still holds this generator.
    ~CGCurve() override;
    MRESULT Msg(unsigned int msg, void* param) override;

private:
    MRESULT OnDefaultRes(void* param);
    MRESULT OnBSpline2(void* param);
    MRESULT OnBSpline2P(void* param);
    MRESULT OnBSpline3(void* param);
    MRESULT OnBSpline3P(void* param);
    MRESULT OnCir2(void* param);
    MRESULT OnArc2(void* param);
    MRESULT OnElip2(void* param);
    MRESULT OnEla2(void* param);
    MRESULT OnCir3(void* param);
    MRESULT OnArc3(void* param);
    MRESULT OnElip3(void* param);
    MRESULT OnEla3(void* param);
    MRESULT OnBezier2(void* param);
    MRESULT OnBezier3(void* param);

    MRESULT SplineWhole(const MSGS_GenSpline* rec, bool is3d);
    IArray* Spline(const MSGS_GenSplineP* rec, bool is3d);
    IArray* Bezier(const MSGS_GenBezier* rec, bool is3d);
    GPOINT3D Point(int64_t index) const;
    void LoadSpan(int64_t span);
    void SetWeights(double u);

    uint32_t m_resolution = 16;
    uint32_t m_nodeMode = 0; // 1 open 2D, 3 closed 2D, 2 open 3D, 4 closed 3D
    int64_t m_cachedSpan = -1; // span + 1 whose nodes are loaded
    GPOINT3D m_nodes[4] {};
    uint32_t m_count = 0;
    const void* m_points = nullptr;
    GPOINT3D m_startPhantom {};
    GPOINT3D m_endPhantom {};
    uint32_t m_blend = 1; // 1 uniform cubic B-spline, 2 Catmull-Rom
    double m_weights[4] {};
};
