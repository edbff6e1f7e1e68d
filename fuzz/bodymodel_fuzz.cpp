// Fuzz entry point of the luminaire body models: the first line of the bytes as the model name a
// luminaire carries, looked up in the body-model folder, and the rest as the model's DXF text. A
// name found is a regular file inside the folder; a model read has finite points and entities of
// at least two points within them.
#include "fuzz.h"
#include "fuzz_support.h"

#include "elementi/sorgmodel.h"
#include "shell/appinfo.h"
#include "support/prefs.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

int Fuzz_BodyModel(const uint8_t *data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    const std::size_t eol = bytes.find_first_of("\r\n");
    const std::string name = bytes.substr(0, std::min<std::size_t>(eol, 255));
    const std::string text = eol == std::string::npos ? std::string() : bytes.substr(eol + 1);

    // The application folder with a body-model folder of one model and one subfolder, and a file
    // beside the application folder that no name may reach.
    namespace fs = std::filesystem;
    const fs::path app = fs::path(FuzzFolder()) / "bodies";
    const fs::path models = app / "Lum" / "3D";
    static const bool made = [&] {
        fs::create_directories(models / "Sub");
        FuzzWriteFile("bodies/Lum/3D/Lamp.dxf", reinterpret_cast<const uint8_t *>("0\nEOF\n"), 6);
        FuzzWriteFile("bodies/Lum/3D/Sub/Other.dxf", reinterpret_cast<const uint8_t *>("0\nEOF\n"), 6);
        FuzzWriteFile("outside.dxf", reinterpret_cast<const uint8_t *>("0\nEOF\n"), 6);
        return true;
    }();
    (void)made;
    FUZZ_REQUIRE(SetPrefFolder(app.string()) == noErr);
    std::strcpy(SorgDirC, "Lum/");
    std::strcpy(QD3D_SorgLibC, "3D/");
    const std::string found = SorgModelPath(name.c_str());
    if (!found.empty()) {
        std::error_code ec;
        FUZZ_REQUIRE(fs::is_regular_file(found, ec));
        const std::string base = fs::canonical(models, ec).string() + "/";
        FUZZ_REQUIRE(found.compare(0, base.size(), base) == 0);
    }
    SorgDirC[0] = '\0';
    QD3D_SorgLibC[0] = '\0';
    ResetPrefs();

    SorgBodyModel model;
    if (ReadSorgBodyModel(text, &model) == kSorgModelFound) {
        for (const Point3D &p : model.points)
            FUZZ_REQUIRE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        for (const SorgBodyModel::Entity &e : model.entities) {
            FUZZ_REQUIRE(e.count >= 2);
            FUZZ_REQUIRE(std::size_t(e.first) + e.count <= model.points.size());
        }
    }
    return 0;
}

QRV_FUZZER(Fuzz_BodyModel)
