// An independent reader of the DXF files the exchange writes: Debian's python3-ezdxf, run as a
// small script that lists the header's drawing unit ("HEADER $INSUNITS code", "none" without it),
// then each entity of the model space on one line ("POLYLINE layer colour flags M N vertices", then
// "V x y z" per vertex; "LINE layer colour x0 y0 z0 x1 y1 z1 thickness"; ...).
// Tests that need it skip with a reason when no Python with ezdxf is installed.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace ezdxf_reader {

inline const char *const kScript = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
print("HEADER $INSUNITS", doc.header.get("$INSUNITS", "none"))
def p(v):
    return "%.4f %.4f %.4f" % (v[0], v[1], v[2])
for e in doc.modelspace():
    t = e.dxftype()
    head = "%s %s %d" % (t, e.dxf.layer, e.dxf.get("color", 256))
    if t == "POLYLINE":
        print(head, e.dxf.get("flags", 0), e.dxf.get("m_count", 0), e.dxf.get("n_count", 0), len(e.vertices))
        for v in e.vertices:
            print("V", p(v.dxf.location))
    elif t == "LINE":
        print(head, p(e.dxf.start), p(e.dxf.end), "%.4f" % e.dxf.get("thickness", 0))
    elif t == "CIRCLE":
        print(head, p(e.dxf.center), "%.4f" % e.dxf.radius)
    elif t == "ARC":
        print(head, p(e.dxf.center), "%.4f %.4f %.4f" % (e.dxf.radius, e.dxf.start_angle, e.dxf.end_angle))
    elif t == "TEXT":
        print(head, p(e.dxf.insert), "%.4f" % e.dxf.height, e.dxf.text)
    elif t == "3DFACE":
        print(head, " ".join(p(e.dxf.get("vtx%d" % i)) for i in range(4)))
    else:
        print(head)
)PY";

// The Python that has ezdxf, or empty.
inline std::string python() {
    for (const char *candidate : {"/usr/bin/python3", "python3"}) {
        const std::string cmd = std::string(candidate) + " -c 'import ezdxf' >/dev/null 2>&1";
        if (std::system(cmd.c_str()) == 0) return candidate;
    }
    return {};
}

// The lines ezdxf lists for the DXF file at path; false (with *error) when it refused the file.
inline bool Read(const std::filesystem::path &path, std::vector<std::string> *lines, std::string *error) {
    const std::filesystem::path script = path.parent_path() / "ezdxf_list.py";
    std::ofstream(script) << kScript;
    const std::string cmd = python() + " " + script.string() + " '" + path.string() + "' 2>&1";
    FILE *f = popen(cmd.c_str(), "r");
    if (!f) return false;
    std::string out;
    char buf[4096];
    while (std::fgets(buf, sizeof buf, f))
        out += buf;
    const int rc = pclose(f);
    lines->clear();
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        lines->push_back(line);
    if (rc != 0) *error = out;
    return rc == 0;
}

// The lines that begin with the entity name (and a blank).
inline std::vector<std::string> Entities(const std::vector<std::string> &lines, const std::string &name) {
    std::vector<std::string> out;
    for (const std::string &l : lines)
        if (l.rfind(name + " ", 0) == 0) out.push_back(l);
    return out;
}

} // namespace ezdxf_reader

#define SKIP_WITHOUT_EZDXF()                                                                                 \
    do {                                                                                                     \
        if (ezdxf_reader::python().empty())                                                                  \
            GTEST_SKIP() << "no Python with the ezdxf module (python3-ezdxf)";                               \
    } while (0)
