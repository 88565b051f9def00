#include "exchange/DBXML.h"

#include "exchange/FilterXML.h"
#include "exchange/StationManager.h"

// The item filter side of the intake: "Filter" documents dropped into the
// folder, and "Filter.xml" written again from the order database.

bool CDBXML::IsFilterDocument(const QString& path)
{
    return CFilterXML::IsFilterDocument(path);
}

bool CDBXML::MergeFilterFile(const QString& path)
{
    CFilterXML filter;
    return filter.Import(path, m_sink->GetBackupDB());
}

bool CDBXML::ExportFilterFile()
{
    CFilterXML filter;
    return filter.Export(CFilterXML::GetFilterFilePath(), m_sink->GetBackupDB());
}
