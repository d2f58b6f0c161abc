/*
 * Runs the tests with the home made before the application and outliving it.
 */
#include "platform/widgets/application.h"
#include "support/test_home.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    const tavelmor::TestHome home;
    testing::InitGoogleTest(&argc, argv);
    const tavelmor::Application application(argc, argv);
    return RUN_ALL_TESTS();
}
