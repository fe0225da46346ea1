// Keeps the core library non-empty while subsystems are still being added.
namespace telvor { int coreAnchor() { return 0; } }
