#pragma once

#include <memory>
#include <mutex>

#include "layout/task_team.h"

// A team for one caller at a time. For the machine's count of threads
// (threads 0) the process's own, kept from one layout to the next: its
// threads are made once, and a layout does not wait for them to start or
// to end. For any other count, or while another caller holds the process's
// team, a team of its own.
class BorrowedTeam {
public:
    explicit BorrowedTeam(int threads);
    BorrowedTeam(const BorrowedTeam&) = delete;
    BorrowedTeam& operator=(const BorrowedTeam&) = delete;

    TaskTeam& team() { return *used; }

private:
    std::unique_lock<std::mutex> hold;
    std::unique_ptr<TaskTeam> own;
    TaskTeam* used;
};
