Included {bf:part}.
