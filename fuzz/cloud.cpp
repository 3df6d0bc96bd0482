// The cloud service's answers, read as the cloud proxy reads them. scripts/fuzz runs this target
// with a 1 MB limit on any one allocation, which no answer of the inputs' size may need. An answer
// that is read writes and reads back to the same bytes.
//
// Input: a byte that picks the call (its lowest bit), then the answer.

#include "idl/CloudService.h"
#include "mrvlite/cloud/thriftbuffer.h"
#include "support/fuzzing.h"

using namespace qlx::sorn;

namespace {

template<typename Record>
std::string bytesOf(const Record &record)
{
    const ThriftBuffer buffer;
    record.write(buffer.protocol().get());
    return buffer.bytes();
}

template<typename Record>
void checkRoundTrip(const Record &record)
{
    const std::string written = bytesOf(record);
    Record again;
    again.read(ThriftBuffer(written).protocol().get());
    FUZZ_CHECK(bytesOf(again) == written);
}

template<typename Result, auto receive>
void readAnswer(const std::string &answer)
{
    Result result;
    try {
        CloudServiceClient client(ThriftBuffer(answer).protocol());
        (client.*receive)(result);
    } catch (const std::exception &) {
        return;
    }
    checkRoundTrip(result);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string answer(reinterpret_cast<const char *>(data) + 1, size - 1);
    if ((data[0] & 1) != 0)
        readAnswer<GetInfoListResult, &CloudServiceClient::recv_getInfoList>(answer);
    else
        readAnswer<GetGroupInfoListResult, &CloudServiceClient::recv_getGroupInfoList>(answer);
    return 0;
}
