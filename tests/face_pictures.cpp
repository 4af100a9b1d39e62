// SPDX-License-Identifier: GPL-2.0-or-later
// Writes the face model's pictures of the frozen moments that the scripts and the package's test
// hold the applet's tile against: face_pictures DIR. tests/faces/ keeps them, and a test holds
// what it keeps to the model.
#include "face_pictures.h"
#include "pictures.h"

#include <cstdio>
#include <exception>

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: face_pictures DIR\n");
        return 2;
    }
    try {
        for (const FacePicture &p : FACE_PICTURES)
            writePngFace(p.face(), std::string(argv[1]) + "/" + p.file);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "face_pictures: %s\n", e.what());
        return 1;
    }
}
