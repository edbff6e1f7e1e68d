// Stand-in file dialogs: answers come from queues that tests fill.
#include "shell/navdialogs.h"
#include "shell/navdialogs_testhooks.h"

#include <deque>

namespace {
std::deque<std::string> fileAnswers;
std::deque<std::string> folderAnswers;
std::vector<std::string> asked;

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
    asked.clear();
}
