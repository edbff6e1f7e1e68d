// A luminaire catalogue of a few downlights in a temporary luminaire folder, for the wizard
// dialogs that list and load catalogue rows. The folder settings come back when it goes.
#pragma once

#include "persist/endian.h"
#include "shell/appinfo.h"
#include "photometry/catalogue.h"
#include "photometry/sorg.h"
#include "photometry/sorgpreview.h"
#include "platform/canvas.h"
#include "platform/windows.h"
#include "support/prefs.h"

#include "../support/test_tempdir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class WizardCatalogue {
public:
    // Writes "<name>" into a fresh luminaire folder with one record per model: row k has k + 1
    // lamps of 1000 lm, 20 W each, sending all its light downward.
    WizardCatalogue(const char *name, const std::vector<std::string> &models) {
        AppInfo_InitVersion();
        std::memcpy(savedMain_, MainDirC, sizeof savedMain_);
        std::memcpy(savedSorg_, SorgDirC, sizeof savedSorg_);
        dir_ = std::make_unique<TestDir>("wizcat");
        std::filesystem::create_directories(dir_->path() / "lib");
        std::snprintf(MainDirC, sizeof MainDirC, "Disk%s/", dir_->path().c_str());
        std::snprintf(SorgDirC, sizeof SorgDirC, "lib/");
        std::vector<unsigned char> bytes(kCatalogueHeaderSize, '-');
        bytes[0] = 1;
        bytes[1] = static_cast<unsigned char>(kFormatLevel);
        bytes[2] = static_cast<unsigned char>(ByteOrderCurrent);
        for (std::size_t k = 0; k < models.size(); ++k) {
            SORG r{};
            if (Sorg_Init(&r) != 1) return;
            std::snprintf(r.model, sizeof r.model, "%s", models[k].c_str());
            r.Lnum = static_cast<int32_t>(k + 1);
            r.lumen = 1000;
            r.Ewatt = 20;
            r.Ewtot = 20.0f * static_cast<float>(k + 1);
            for (int c = 0; c < kCandPlanes; ++c)
                for (int g = 0; g < kCandGammas; ++g)
                    Sorg_Row(&r, c)[g] = g < 60 ? 300.0f : 0.0f;
            const auto *p = reinterpret_cast<const unsigned char *>(&r);
            bytes.insert(bytes.end(), p, p + kSorgStoredSize);
            for (int c = 0; c < kCandPlanes; ++c) {
                const auto *row = reinterpret_cast<const unsigned char *>(Sorg_Row(&r, c));
                bytes.insert(bytes.end(), row, row + kCandRowBytes);
            }
            Sorg_Flush(&r);
        }
        std::FILE *f = std::fopen((dir_->path() / "lib" / name).c_str(), "wb");
        if (f == nullptr) return;
        ok_ = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        std::fclose(f);
    }
    ~WizardCatalogue() {
        std::memcpy(MainDirC, savedMain_, sizeof savedMain_);
        std::memcpy(SorgDirC, savedSorg_, sizeof savedSorg_);
    }
    bool ok() const { return ok_; }
    const std::filesystem::path &folder() const { return dir_->path(); }

private:
    std::unique_ptr<TestDir> dir_;
    char savedMain_[sizeof MainDirC]{}, savedSorg_[sizeof SorgDirC]{};
    bool ok_ = false;
};

// What a drawing view of an open dialog draws into its bounds (empty when it is no drawing view),
// and the polar diagram of catalogue row `row` (1-based; 0 a luminaire without photometry) drawn
// into the same bounds, so that a test can tell which luminaire the view shows.
struct PreviewLook {
    std::string drawn;
    Rect bounds{0, 0, 0, 0};
    bool isView = false;
    void take(platform::WindowRef w, platform::ControlID c) {
        bounds = platform::controlBounds(w, c);
        platform::DisplayList list(Rect{0, 0, static_cast<int16_t>(bounds.bottom - bounds.top),
                                        static_cast<int16_t>(bounds.right - bounds.left)});
        isView = platform::drawControlInto(w, c, list);
        drawn = list.dump();
    }
    std::string polarOfRow(const char *catalogue, int32_t row) const {
        SORG r{};
        if (Sorg_Init(&r) != 1) return {};
        if (row > 0 && Sorg_Load(catalogue, row - 1, &r) != noErr) {
            Sorg_Flush(&r);
            return {};
        }
        const double w = bounds.right - bounds.left, h = bounds.bottom - bounds.top;
        platform::DisplayList list(Rect{0, 0, static_cast<int16_t>(h), static_cast<int16_t>(w)});
        if (row == 0) Sorg_Flush(&r); // no candela table: the background only
        Sorg_PhotometryDraw(&r, list, 0, 0, w, h);
        Sorg_Flush(&r);
        return list.dump();
    }
};
