#pragma once

namespace velmora {

/// Sets the lowest height a collection may take coins from for one scope and puts the previous floor back when the
/// scope ends, however it ends.
class CraterFloorScope {
public:
    CraterFloorScope(float& floor, float value) : _floor(floor), _saved(floor) { _floor = value; }
    ~CraterFloorScope() { _floor = _saved; }
    CraterFloorScope(const CraterFloorScope&) = delete;
    CraterFloorScope& operator=(const CraterFloorScope&) = delete;

private:
    float& _floor;
    float _saved;
};

} // namespace velmora
