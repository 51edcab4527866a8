#pragma once
// Registers the classes of this layer that are created by qualified name.
void RegisterValueParseClasses();
