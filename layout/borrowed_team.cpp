/*
 * A try-lock decides between the shared team and a private one, without waiting.
 */
#include "layout/borrowed_team.h"

BorrowedTeam::BorrowedTeam(int threads)
{
    static std::mutex keeping;
    if (threads <= 0) {
        hold = std::unique_lock<std::mutex>(keeping, std::try_to_lock);
        if (hold.owns_lock()) {
            static TaskTeam kept(0);
            used = &kept;
            return;
        }
    }
    // Threads 0 gets here too while another holds the lock.
    own = std::make_unique<TaskTeam>(threads);
    used = own.get();
}
