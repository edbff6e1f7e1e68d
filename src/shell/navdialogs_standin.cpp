// Stand-in file dialogs: answers come from queues that tests fill.
#include "shell/navdialogs.h"
#include "shell/navdialogs_testhooks.h"

#include <deque>
#include <utility>

namespace {
std::deque<std::string> fileAnswers;
std::deque<std::string> folderAnswers;
std::vector<std::string> asked;
std::deque<std::pair<std::string, uint32_t>> importAnswers, exportAnswers;

int32_t answerKind(std::deque<std::pair<std::string, uint32_t>> &queue, std::string *out, uint32_t *kind) {
    if (queue.empty()) return 0;
    const auto a = queue.front();
    queue.pop_front();
    if (a.first.empty() || out == nullptr) return 0;
    *out = a.first;
    *kind = a.second;
    return 1;
}

int32_t answer(std::deque<std::string> &queue, std::string *out) {
    if (queue.empty()) return 0;
    const std::string path = queue.front();
    queue.pop_front();
    if (path.empty() || out == nullptr) return 0;
    *out = path;
    return 1;
}
} // namespace

int32_t Nav_getServFile(int32_t kind, const std::string &startFolder, std::string *file) {
    asked.push_back("file:" + std::to_string(kind) + ":" + startFolder);
    return answer(fileAnswers, file);
}

int32_t NavStdGetFolder(std::string *folder, const char *promptKey) {
    asked.push_back(std::string("folder:") + (promptKey ? promptKey : ""));
    return answer(folderAnswers, folder);
}

uint32_t fType2load = 0x44584620; // 'DXF '
uint32_t fType2save = 0x52544620; // 'RTF '

int32_t NavImport(std::string *file) {
    asked.push_back("import");
    return answerKind(importAnswers, file, &fType2load);
}

int32_t NavExport(std::string *file) {
    asked.push_back("export");
    return answerKind(exportAnswers, file, &fType2save);
}

void NavStandin_QueueImport(const std::string &path, uint32_t kind) {
    importAnswers.emplace_back(path, kind);
}
void NavStandin_QueueExport(const std::string &path, uint32_t format) {
    exportAnswers.emplace_back(path, format);
}

void NavStandin_QueueFile(const std::string &path) {
    fileAnswers.push_back(path);
}
void NavStandin_QueueFolder(const std::string &path) {
    folderAnswers.push_back(path);
}
const std::vector<std::string> &NavStandin_Asked() {
    return asked;
}
void NavStandin_Reset() {
    fileAnswers.clear();
    folderAnswers.clear();
    importAnswers.clear();
    exportAnswers.clear();
    asked.clear();
    fType2load = 0x44584620;
    fType2save = 0x52544620;
}
