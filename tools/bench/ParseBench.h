#pragma once

class BenchTable;

// Order documents of 10 items with 2 condiments each: read by the document
// reader into a station manager that does nothing, against Qt's DOM parsing
// the same texts. False when the reader refused a document.
bool RunParseBench(BenchTable& table);
