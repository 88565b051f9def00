#include "orders/DBXML.h"

#include "common/Log.h"
#include "common/XML.h"
#include "orders/StationManager.h"

// The item filter side of the intake: "Filter" documents dropped into the
// folder, and "Filter.xml" written again from the order database.

bool CDBXML::IsFilterDocument(const QString& path)
{
    CXML xml;
    return xml.Open(path, QStringLiteral("Filter"), false);
}

bool CDBXML::MergeFilterFile(const QString& path)
{
    Q_UNUSED(path);
    return false;
}

bool CDBXML::ExportFilterFile()
{
    return false;
}
