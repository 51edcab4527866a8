#pragma once
// Registers the JSON source classes that sessions create by qualified name.
void RegisterJsonSourceClasses();
