// The one-key commands.
#pragma once

// Reads one waiting key into LastKey and applies it; P and Q act later, through LastKey.
void HandleKey();
