// Keeps the game library non-empty before any subsystem has sources.
namespace pw { int gameAnchor = 0; }
