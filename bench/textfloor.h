// The text floor's window, which its program shows and a test holds
// against kotonami's.
#pragma once

class QMainWindow;

// Gives WINDOW the floor's caption, menus, texts and buttons, in the faces
// and at the places of kotonami's.
void buildTextFloor(QMainWindow &window);
