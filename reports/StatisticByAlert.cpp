/*
 * Holds the arithmetic of the four alert-level counters: CStatistic adds every slot's counts to a
 * destination's totals and prints their sum beside them.
 */
#include "reports/StatisticByAlert.h"

void CStatisticByAlert::Reset()
{
    m_withinAlert1 = 0;
    m_withinAlert2 = 0;
    m_withinAlert3 = 0;
    m_overAlert3 = 0;
}

void CStatisticByAlert::Add(const CStatisticByAlert& other)
{
    m_withinAlert1 += other.m_withinAlert1;
    m_withinAlert2 += other.m_withinAlert2;
    m_withinAlert3 += other.m_withinAlert3;
    m_overAlert3 += other.m_overAlert3;
}

int CStatisticByAlert::Sum() const
{
    return m_withinAlert1 + m_withinAlert2 + m_withinAlert3 + m_overAlert3;
}
