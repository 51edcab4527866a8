#pragma once
// The one place where the wizard's pages, packages and controllers are made
// known (static libraries drop self-registering objects). Each page area
// has one function; add a new area's call to RegisterWizardUiClasses.
class TWizardObjectFactory;

// Everything; TWizardObjectFactory::Instance calls it once.
void RegisterWizardUiClasses(TWizardObjectFactory& factory);

// ui/source: the JSON file page, the URL page and the folder page.
void RegisterSourcePageClasses(TWizardObjectFactory& factory);

// ui/destination: the Target page, its destination and columns map controllers.
void RegisterTargetPageClasses(TWizardObjectFactory& factory);

// ui/convert: the Summary and Convert pages, the preview, rows-select, misc
// and execute controllers.
void RegisterConvertPageClasses(TWizardObjectFactory& factory);
