#pragma once

// Orders counted by their service time against the three alert levels:
// at most level 1, up to level 2, up to level 3, and over level 3.
class CStatisticByAlert {
public:
    CStatisticByAlert() { Reset(); }

    void Reset();
    void Add(const CStatisticByAlert& other);
    int Sum() const;

    int m_withinAlert1 = 0;
    int m_withinAlert2 = 0;
    int m_withinAlert3 = 0;
    int m_overAlert3 = 0;
};
