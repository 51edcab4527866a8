#include "ui/widgets/AppIcons.h"

// The resources live in a static library: nothing would pull them into the
// program unless they are registered by name.
static void RegisterResources() { Q_INIT_RESOURCE(ferrolune); }

namespace {
QIcon Resource(const char* path) {
  static const bool registered = (RegisterResources(), true);
  (void)registered;
  return QIcon(QString::fromLatin1(path));
}
}  // namespace

QIcon AppIcon() { return Resource(":/ferrolune.svg"); }
QIcon WordWrapIcon() { return Resource(":/word-wrap.svg"); }
