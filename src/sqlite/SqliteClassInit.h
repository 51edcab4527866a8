#pragma once
// Registers the SQLite classes created by qualified name (roles of the kind
// "Sqlite" and the table destination classes of the session factory).
// Static libraries drop unreferenced objects, so the application calls this
// at start and tests call it in SetUp; calling it twice is harmless.
void RegisterSqliteClasses();
