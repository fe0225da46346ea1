// Keeps the window library non-empty while windows are still being added.
namespace telvor { int uiAnchor() { return 0; } }
