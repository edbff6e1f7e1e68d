// A C library locale whose decimal separator is a comma, for tests that prove a formatter or a
// parser ignores the locale (the Qt application sets it from the environment, so an Italian or
// German user's process runs under one). An installed comma locale is used when there is one;
// otherwise a minimal one (a comma for decimals, a point for thousands) is compiled with the C
// library's localedef into a private folder and found through LOCPATH. available() is false, with
// the reason in why(), when neither works; callers skip then.
#pragma once

#include "test_tempdir.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

class CommaLocale {
public:
    // The locale's name for the environment of a child process, and the LOCPATH it needs (empty
    // when the locale is installed system-wide).
    const std::string &name() const { return name_; }
    const std::string &locPath() const { return locPath_; }
    bool available() const { return !name_.empty(); }
    const std::string &why() const { return why_; }

    CommaLocale() {
        const char *previous = std::setlocale(LC_NUMERIC, nullptr);
        saved_ = previous ? previous : "C";
        for (const char *installed : {"it_IT.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8", "it_IT", "de_DE"}) {
            if (std::setlocale(LC_NUMERIC, installed) != nullptr && isComma()) {
                name_ = installed;
                std::setlocale(LC_NUMERIC, saved_.c_str());
                return;
            }
        }
        std::setlocale(LC_NUMERIC, saved_.c_str());
        compile();
    }
    ~CommaLocale() {
        leave();
        if (hadLocPath_)
            setenv("LOCPATH", savedLocPath_.c_str(), 1);
        else if (!locPath_.empty())
            unsetenv("LOCPATH");
    }
    CommaLocale(const CommaLocale &) = delete;
    CommaLocale &operator=(const CommaLocale &) = delete;

    // Makes the locale this process's numeric locale until leave() (or the end of the object).
    bool enter() {
        if (!available()) return false;
        if (!locPath_.empty()) setenv("LOCPATH", locPath_.c_str(), 1);
        return std::setlocale(LC_NUMERIC, name_.c_str()) != nullptr && isComma();
    }
    void leave() { std::setlocale(LC_NUMERIC, saved_.c_str()); }

private:
    static bool isComma() {
        const std::lconv *lc = std::localeconv();
        return lc && lc->decimal_point && lc->decimal_point[0] == ',';
    }

    void compile() {
        dir_ = std::make_unique<TestDir>("locale");
        const std::string source = (dir_->path() / "qrvcomma.src").string();
        {
            std::ofstream out(source);
            out << "LC_CTYPE\ncopy \"POSIX\"\nEND LC_CTYPE\n"
                   "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3;3\nEND LC_NUMERIC\n";
        }
        const std::string target = (dir_->path() / "qrvcomma").string();
        // localedef warns about the categories the source leaves out and says so in its exit
        // status; whether the locale loads is what counts.
        const std::string command =
            "localedef -i '" + source + "' -f ANSI_X3.4-1968 '" + target + "' >/dev/null 2>&1";
        (void)std::system(command.c_str());
        if (const char *old = std::getenv("LOCPATH")) {
            hadLocPath_ = true;
            savedLocPath_ = old;
        }
        locPath_ = dir_->path().string();
        name_ = "qrvcomma";
        if (!enter()) {
            why_ = "no locale with a decimal comma is installed and localedef could not make one";
            name_.clear();
        }
        leave();
    }

    std::unique_ptr<TestDir> dir_;
    std::string saved_;
    std::string name_;
    std::string locPath_;
    std::string savedLocPath_;
    bool hadLocPath_ = false;
    std::string why_;
};
